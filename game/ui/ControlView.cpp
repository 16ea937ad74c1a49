#include "game/ui/ControlView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Control";
constexpr const char* CATEGORY = "Scene-Game";

void SetObjectActive(engine::ui::Image* image, bool active) {
  if (image) image->GetSceneObject().SetActive(active);
}
}  // namespace

void ControlView::Awake() {
  ViewBehaviour::Awake();
  if (_pauseButton) _pauseButton->OnClick().AddListener([this] { OnButtonClickPause(); });
  // The move input is a hold, so the move button answers its press and its release, never a click.
  if (_moveButton) {
    auto* trigger = _moveButton->GetSceneObject().AddComponent<engine::ui::EventTrigger>();
    trigger->AddListener(engine::ui::EventTriggerType::PointerDown, [this](const engine::ui::PointerEventData&) { OnButtonPushMove(); });
    trigger->AddListener(engine::ui::EventTriggerType::PointerUp, [this](const engine::ui::PointerEventData&) { OnButtonReleaseMove(); });
  }
}

void ControlView::Start() { ApplyMoveButton(false); }

void ControlView::ApplyMoveButton(bool push) {
  if (_moveButtonLabel) _moveButtonLabel->SetText(push ? "RELEASE" : "PUSH");
  SetObjectActive(_moveButtonImageL, !push);
  SetObjectActive(_moveButtonImageR, push);
}

void ControlView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_moveButton, enable);
  UIUtils::SetButtonEnable(_pauseButton, enable);
}

bool ControlView::OnBackButtonPressed() {
  OnButtonClickPause();
  return true;
}

// The run scene installs its listener before it shows this view; should input still come first,
// the press only changes the button's look.
void ControlView::OnButtonPushMove() {
  if (_listener) _listener->OnButtonPushMove();
  if (!_push) {
    _push = true;
    ApplyMoveButton(true);
  }
}

void ControlView::OnButtonReleaseMove() {
  if (_listener) _listener->OnButtonReleaseMove();
  if (_push) {
    _push = false;
    ApplyMoveButton(false);
  }
}

void ControlView::OnButtonClickPause() {
  if (!_listener) return;
  _listener->OnButtonClickPause();
  PlayDecideSound();
}

void ControlView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void ControlView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
