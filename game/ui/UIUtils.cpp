#include "game/ui/UIUtils.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElementButton.h"

namespace snowlark {

void UIUtils::SetButtonEnable(engine::ui::Button* button, bool enable) {
  if (!button) return;
  button->SetEnabled(enable);
  if (auto* pressLook = button->GetComponent<engine::ui::UIElementButton>()) pressLook->SetEnabled(enable);
}

bool UIUtils::IsPointerOverUIObject() {
  // Counting the hits is the same test as collecting them, without a list per call.
  return engine::ui::EventSystem::Current().IsPointerOverUI();
}

}  // namespace snowlark
