// Watching a replay: a "Replay" mark at the top, a button to leave in the corner, and along the
// bottom the speeds (1x, 2x, 4x) and a skip to the end. When the watched run is over, a panel with
// its distance, and its race and the way back. Nothing else the player does reaches the run:
// the back key leaves.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/ui/ViewBehaviour.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace snowlark {

class WatchView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonSpeed1 = 0, ButtonSpeed2 = 1, ButtonSpeed4 = 2, ButtonSkip = 3, ButtonLeave = 4, ButtonRace = 5, ButtonTitle = 6 };
  static constexpr int SPEEDS[3] = {1, 2, 4};

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickSpeed(int speed) = 0;
    virtual void OnButtonClickSkip() = 0;
    virtual void OnButtonClickLeave() = 0;
    virtual void OnButtonClickRace() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;
  // Marks the speed being watched at.
  void SetSpeed(int speed);
  int Speed() const { return _speed; }
  // The watched run is over at `score` tenths of a metre: the speeds and the skip go, its panel
  // comes.
  void ShowEnd(int32_t score);
  bool IsEnded() const { return _ended; }

  // Scene data.
  engine::ui::Button* _buttonSpeed[3] = {};
  engine::ui::Button* _buttonSkip = nullptr;
  engine::ui::Button* _buttonLeave = nullptr;
  engine::SceneObject* _bar = nullptr;       // the speeds and the skip
  engine::SceneObject* _endPanel = nullptr;  // off until the end
  engine::ui::Text* _textEndScore = nullptr;
  engine::ui::Button* _buttonRace = nullptr;
  engine::ui::Button* _buttonTitle = nullptr;
  // The speed being watched at is lit.
  engine::Color _litColor{1, 1, 1, 1};
  engine::Color _unlitColor{1, 1, 1, 1};

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
  int _speed = 1;
  bool _ended = false;
};

}  // namespace snowlark
