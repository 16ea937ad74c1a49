// The full-screen cover used by every scene change: fade out to a colour, load, fade back in.
// Advanced once per frame by the app's service loop, on the scaled clock.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/app/SingletonBehaviour.h"

namespace engine::ui {
class Image;
}

namespace snowlark {

class FadeManager : public SingletonBehaviour<FadeManager> {
 public:
  enum class Status : int32_t { Wait = 0, Finish = 1, Start = 2 };

  // Covers the screen over `time` seconds; ignored while a fade-out runs.
  void Out(float time, engine::Color color);
  // Uncovers it from full coverage over `time` seconds; ignored while a fade-in runs.
  void In(float time);
  void ManagedUpdate();
  bool IsProgress() const { return _status != Status::Wait; }
  bool IsVisible() const { return _visible; }
  bool IsOperate() const { return _operate; }
  Status CurrentStatus() const { return _status; }
  float Ratio() const { return _ratio; }

  engine::ui::Image* _surfaceImage = nullptr;  // scene data: the cover, above all other UI

 protected:
  void Awake() override;

 private:
  void ApplyColor();

  Status _status = Status::Wait;
  float _time = 0.01f;
  float _timeProgress = 0;
  float _ratio = 0;
  engine::Color _color = engine::Color::Black();
  bool _visible = false;
  bool _operate = false;
};

}  // namespace snowlark
