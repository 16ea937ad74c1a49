// Helpers the views and scenes share.
#pragma once

namespace engine::ui {
class Button;
}

namespace snowlark {

struct UIUtils {
  // Switches the button component itself (not its object) and the UI element manager's button
  // component beside it, if there is one.
  static void SetButtonEnable(engine::ui::Button* button, bool enable);
  // Whether the pointer's current position hits any UI raycast target.
  static bool IsPointerOverUIObject();
};

}  // namespace snowlark
