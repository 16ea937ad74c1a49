/*
 * Enters a view in the ViewController's lists and takes it out again as it wakes, shows, hides and
 * is disabled.
 */
#include "game/ui/ViewBehaviour.h"

#include "game/ui/ViewController.h"

namespace snowlark {

void ViewBehaviour::Awake() { ViewController::Instance().AddManagedView(this); }

void ViewBehaviour::OnDisable() {
  ViewController::Instance().RemoveVisibleView(this);
  ViewController::Instance().RemoveManagedView(this);
}

bool ViewBehaviour::Show() {
  if (_isVisible) return false;
  ViewController::Instance().AddVisibleView(this);
  _isVisible = true;
  OnShow();
  return true;
}

bool ViewBehaviour::Hide() {
  if (!_isVisible) return false;
  // Runs while the view is still listed and IsVisible() is still true.
  OnHide();
  ViewController::Instance().RemoveVisibleView(this);
  _isVisible = false;
  return true;
}

}  // namespace snowlark
