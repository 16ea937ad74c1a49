/*
 * Collects the ScrollObject components beneath it in Start, then calls ManagedUpdate on each from
 * its own Update.
 */
#include "game/run/ScrollManager.h"

#include "engine/core/SceneObject.h"
#include "game/run/ScrollObject.h"

namespace snowlark {

void ScrollManager::Start() { _objects = GetSceneObject().GetComponentsInChildren<ScrollObject>(); }

void ScrollManager::Update() {
  for (ScrollObject* piece : _objects) piece->ManagedUpdate();
}

}  // namespace snowlark
