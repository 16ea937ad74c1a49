/*
 * Registers the shortcut with the current event system on enable and removes it on disable.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

void KeyShortcut::OnEnable() { EventSystem::Current().AddShortcut(this); }

void KeyShortcut::OnDisable() { EventSystem::Current().RemoveShortcut(this); }

}  // namespace engine::ui
