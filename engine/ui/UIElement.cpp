#include "engine/ui/UIElement.h"

#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

UIElement::UIElement(std::string name, std::string category)
    : UiBehaviour(UiRole::Other), _name(std::move(name)), _category(std::move(category)) {}

// The running animation's callbacks point at this element.
UIElement::~UIElement() { _sequence.Kill(); }

CanvasGroup& UIElement::Group() {
  if (auto* group = GetComponent<CanvasGroup>()) return *group;
  return *GetSceneObject().AddComponent<CanvasGroup>();
}

void UIElement::ResolveState() {
  if (_stateKnown) return;
  _stateKnown = true;
  const bool active = GetSceneObject().ActiveSelf();
  _state = active ? State::Shown : State::Hidden;
  _progress = active ? 1.0f : 0.0f;
  _restScale = GetTransform().LocalScale();
  _blocksRaycastsWhenShown = Group().BlocksRaycasts();
}

UIElement::State UIElement::GetState() {
  ResolveState();
  return _state;
}

void UIElement::Show() {
  ResolveState();
  SceneObject& object = GetSceneObject();
  if (_state == State::Shown || _state == State::Showing) {
    if (!object.ActiveSelf()) object.SetActive(true);
    return;
  }
  const bool fromHidden = _state == State::Hidden;
  _state = State::Showing;
  if (!object.ActiveSelf()) object.SetActive(true);
  // Read after activation, so that whatever set the scale on creation has run.
  if (fromHidden) _restScale = GetTransform().LocalScale();
  Group().SetBlocksRaycasts(_blocksRaycastsWhenShown);
  Apply(_progress);
  AnimateTo(1);
}

void UIElement::Hide() {
  ResolveState();
  if (_state == State::Hidden) {
    // Someone switched the object back on behind the manager's back: it is hidden, so off.
    if (_deactivateWhenHidden && GetSceneObject().ActiveSelf()) GetSceneObject().SetActive(false);
    return;
  }
  if (_state == State::Hiding) return;
  _state = State::Hiding;
  // On its way out the element no longer catches touches meant for what is behind it.
  Group().SetBlocksRaycasts(false);
  AnimateTo(0);
}

void UIElement::AnimateTo(float progress) {
  _sequence.Kill();
  const UIElementAnimation& animation = _state == State::Hiding ? _hide : _show;
  // Turning back half way takes half the time.
  const float duration = animation.duration * std::fabs(progress - _progress);
  if (!(duration > 0)) {
    Apply(progress);
    Finish();
    return;
  }
  _sequence = tween::NewSequence();
  _sequence.Append(tween::To([this] { return _progress; }, [this](float p) { Apply(p); }, progress, duration).SetEase(animation.ease))
      .SetUpdate(true)
      .OnComplete([this] { Finish(); });
}

void UIElement::Apply(float progress) {
  _progress = progress;
  const UIElementAnimation& animation = _state == State::Hiding ? _hide : _show;
  Group().SetAlpha(animation.fade ? progress : 1.0f);
  if (UsesScale()) {
    float k = Mathf::LerpUnclamped(animation.hiddenScale, 1.0f, progress);
    GetTransform().SetLocalScale(_restScale * k);
  }
}

void UIElement::Finish() {
  if (_state == State::Showing) {
    _state = State::Shown;
  } else if (_state == State::Hiding) {
    _state = State::Hidden;
    // Hidden elements keep their own scale, so the next show starts from it.
    if (UsesScale()) GetTransform().SetLocalScale(_restScale);
    if (_deactivateWhenHidden)
      GetSceneObject().SetActive(false);
    else
      Group().SetAlpha(0);  // a hide without a fade still leaves nothing on screen
  }
}

}  // namespace engine::ui
