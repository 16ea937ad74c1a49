/*
 * Turns mouse button 0 into held, pressed and released flags by comparing each sample with the one
 * before, and tracks the pointer's position and movement while it is held.
 */
#include "game/services/SimpleTouchManager.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace snowlark {

void SimpleTouchManager::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void SimpleTouchManager::ManagedUpdate() {
  const int32_t now = engine::Input::GetMouseButton(0) ? 1 : 0;
  const int32_t prevPush = _bitPush;
  const int32_t prevRelease = _bitRelease;
  _bitPush = now;
  // A press seen in the sample right after a release sample raises no trigger.
  _bitTrigger = now & (prevPush ^ now ^ prevRelease);
  // Held before and up now gives 1 & ~0 & 1 = 1; the next sample finds prevPush 0, so the flag
  // lasts one sample.
  _bitRelease = prevPush & ~now & 1;
  // A new press starts from its own position, so its first delta leaves out the jump from where
  // the last touch ended.
  if (_bitTrigger != 0) _touchPosition = engine::Input::MousePosition();
  if (_bitPush >= 1) {
    const engine::Vector3 position = engine::Input::MousePosition();
    _touchPositionDelta = position - _touchPosition;
    _touchPosition = position;
  }
}

void SimpleTouchManager::Clear() {
  _bitPush = 0;
  _bitTrigger = 0;
  _bitRelease = 0;
}

}  // namespace snowlark
