// engine::ui::UIElement: a piece of UI (a panel, a view's root) that the UIElementManager shows
// and hides by name and category.
//
// Show activates the element's object and plays the show animation; Hide plays the hide
// animation, during which the element no longer takes raycasts, and then deactivates the object.
// Both animations run on unscaled time. Show on a shown (or showing) element and Hide on a hidden
// (or hiding) one do nothing; a Show during the hide animation (or the reverse) turns back from
// where it is. The element's first state is its object's own active flag when first asked.
//
// The alpha goes through a CanvasGroup on the same object (added if there is none); the scale is
// the object's local scale, touched only by animations with a hiddenScale other than 1.
//
// Deactivating a hidden element also disables every component on it and below it. Components
// that must stay enabled while their panel is hidden (views that register themselves) belong
// beside the element's object, or above it; or switch SetDeactivateWhenHidden(false), and the
// hidden element stays active, fully transparent and not hit by raycasts.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIElementAnimation.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class CanvasGroup;

class UIElement final : public UiBehaviour {
 public:
  enum class State { Hidden, Showing, Shown, Hiding };

  UIElement(std::string name = {}, std::string category = {});
  ~UIElement() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string_view name) { _name.assign(name); }
  const std::string& Category() const { return _category; }
  void SetCategory(std::string_view category) { _category.assign(category); }
  const UIElementAnimation& ShowAnimation() const { return _show; }
  void SetShowAnimation(const UIElementAnimation& animation) { _show = animation; }
  const UIElementAnimation& HideAnimation() const { return _hide; }
  void SetHideAnimation(const UIElementAnimation& animation) { _hide = animation; }
  bool DeactivateWhenHidden() const { return _deactivateWhenHidden; }
  void SetDeactivateWhenHidden(bool deactivate) { _deactivateWhenHidden = deactivate; }

  void Show();
  void Hide();
  State GetState();
  // Showing or shown.
  bool IsShown() { return GetState() == State::Showing || GetState() == State::Shown; }

 private:
  void ResolveState();
  void AnimateTo(float progress);
  void Apply(float progress);
  void Finish();
  bool UsesScale() const { return _show.hiddenScale != 1.0f || _hide.hiddenScale != 1.0f; }
  CanvasGroup& Group();

  std::string _name;
  std::string _category;
  UIElementAnimation _show;
  UIElementAnimation _hide;
  State _state = State::Hidden;
  bool _stateKnown = false;
  bool _blocksRaycastsWhenShown = true;
  bool _deactivateWhenHidden = true;
  float _progress = 0;  // 0 hidden .. 1 shown
  Vector3 _restScale{1, 1, 1};
  tween::Sequence _sequence;
};

}  // namespace engine::ui
