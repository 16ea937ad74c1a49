// A white cover over the run that flashes for a moment when the runner crashes. It runs on
// unscaled time and takes no touches.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
}

namespace snowlark {

class CrashFlash : public engine::Component {
 public:
  static constexpr float PEAK_ALPHA = 0.8f;

  // Shows the cover at its brightest and fades it out over `seconds`.
  void Flash(float seconds);
  float Alpha() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetAlpha(float alpha);

  engine::ui::Image* _image = nullptr;
  engine::tween::Sequence _sequence;
};

}  // namespace snowlark
