/*
 * Decides once per frame who gets the pointer and the keys. Step compares this frame's held state
 * with the last to find a press's start, middle and end; Begin picks the owner at the start, and
 * the owner kept between frames steers the rest.
 */
#include "sdk/common/StandInInputRouter.h"

#include "engine/input/InputState.h"
#include "sdk/common/StandInWindow.h"

namespace sdk {

StandInWindow* StandInInputRouter::TopmostModal(const std::vector<StandInWindow*>& windows) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->IsModal()) return *it;
  return nullptr;
}

StandInWindow* StandInInputRouter::Claiming(const std::vector<StandInWindow*>& windows, engine::Vector2 position) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->Claims(position)) return *it;
  return nullptr;
}

// The owner becomes Nobody, not None: with None, a finger still down would pass for the game's,
// and it would see the rest of a press that began on the window.
void StandInInputRouter::Forget(const StandInWindow* window) {
  if (_owner == Owner::Window && _window == window) {
    _owner = Owner::Nobody;
    _window = nullptr;
  }
}

void StandInInputRouter::Begin(StandInWindow* modal, const std::vector<StandInWindow*>& windows, engine::Vector2 position) {
  _window = modal ? modal : Claiming(windows, position);
  _owner = _window ? Owner::Window : Owner::Game;
  if (_window) _window->OnPointer(position, true, false);
}

void StandInInputRouter::Step(engine::InputState& input, const std::vector<StandInWindow*>& windows) {
  const bool held = input.DevicePointerHeld();
  const engine::Vector2 position = input.DevicePointerPosition();
  StandInWindow* modal = TopmostModal(windows);

  if (held && !_wasHeld) {
    Begin(modal, windows, position);
  } else if (held) {
    if (_owner == Owner::Game && modal) {
      _owner = Owner::Nobody;  // a window came up over the game's press
    } else if (_owner == Owner::Window && modal && modal != _window) {
      _window->OnPointerCancel();  // another window came up over this one's press
      _owner = Owner::Nobody;
      _window = nullptr;
    } else if (_owner == Owner::Window) {
      _window->OnPointer(position, false, false);
    }
  }
  // Worked out before the release below resets the owner. When a window's press ends the owner is
  // still Window, so gameOwns is false and the pointer is taken; read after the reset it would be
  // true and the game would see the release.
  const bool gameOwns = _owner == Owner::Game || _owner == Owner::None;
  if (!held && _wasHeld) {
    if (_owner == Owner::Window) _window->OnPointer(position, false, true);
    _owner = Owner::None;
    _window = nullptr;
  }
  _wasHeld = held;
  // The frame a window's press ends is still the window's: the game sees no release of it.
  if (!gameOwns || modal) input.TakePointer();

  // All keys are taken while a modal window is up, not just the two that count as back.
  if (modal) {
    if (input.DeviceKeyDown(engine::KeyCode::Escape) || input.DeviceKeyDown(engine::KeyCode::Backspace)) modal->OnBackKey();
    input.TakeKeys();
  }
}

}  // namespace sdk
