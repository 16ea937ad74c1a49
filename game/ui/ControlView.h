// The in-run controls: the move button (held to go to the left lane) and the pause button.
#pragma once

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace snowlark {

class ControlView : public ViewBehaviour {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonPushMove() = 0;
    virtual void OnButtonReleaseMove() = 0;
    virtual void OnButtonClickPause() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  // The move button's look only: "RELEASE" with image R while pushed, "PUSH" with image L.
  void ApplyMoveButton(bool push);
  void AcceptControl(bool enable);
  // The move button is held by its own press (a finger on it, or a desktop key standing in).
  bool IsMoveButtonHeld() const { return _push; }
  bool OnBackButtonPressed() override;

  void OnButtonPushMove();
  void OnButtonReleaseMove();
  void OnButtonClickPause();

  // Scene data.
  engine::ui::Button* _pauseButton = nullptr;
  engine::ui::Button* _moveButton = nullptr;
  engine::ui::Image* _moveButtonImageL = nullptr;
  engine::ui::Image* _moveButtonImageR = nullptr;
  engine::ui::Text* _moveButtonLabel = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
  bool _push = false;
};

}  // namespace snowlark
