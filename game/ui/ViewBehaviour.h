// Base of every screen panel. A view is shown or hidden by its scene's controller; showing and
// hiding keep the process-wide ViewController's lists current, which is how the back key finds
// the panel on top.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class ViewBehaviour : public engine::Component {
 public:
  // Shows the view unless it is visible already (then false and nothing happens).
  bool Show();
  // Hides the view unless it is hidden already (then false and nothing happens).
  bool Hide();
  bool IsVisible() const { return _isVisible; }

  // Each frame while visible.
  virtual void OnVisibleUpdate() {}
  // The back key, asked of the most recently shown view first; true takes the key.
  virtual bool OnBackButtonPressed() { return false; }

 protected:
  // Registers the view. Overrides run this first.
  void Awake() override;
  // Leaves both lists; the visible flag is kept.
  void OnDisable() override;

  virtual void OnShow() = 0;
  virtual void OnHide() = 0;

 private:
  bool _isVisible = false;
};

}  // namespace snowlark
