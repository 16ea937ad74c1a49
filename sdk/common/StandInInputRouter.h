// Who gets the pointer and the keys in a frame: the game, or one of the windows the stand-ins
// put above it. Pure routing, apart from any engine object, so it is tested with plain windows.
//
// A press is one gesture from down to up, owned by what was under it when it began:
//   - the topmost modal window when one is up (wherever the press lands, even off its card);
//   - else a window that claims the spot (a banner);
//   - else the game.
// The owner keeps it to the end. A press of the game's that a modal window comes up over is
// cancelled: the game sees the pointer let go (taken, not released on anything), the window
// ignores it, and it stays nobody's until the finger lifts. A press of a window's that another
// window comes up over is cancelled for it likewise; one whose window goes away is nobody's.
//
// The router reads the device's view of the input and only ever marks it taken, never writes it:
// the backend's state is the device's, frame after frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class InputState;
}

namespace sdk {

class StandInWindow;

class StandInInputRouter {
 public:
  // One frame. `windows` in the order they came, later ones on top.
  void Step(engine::InputState& input, const std::vector<StandInWindow*>& windows);
  // The window is going: a press it owns becomes nobody's.
  void Forget(const StandInWindow* window);
  // The topmost modal window of `windows`, or null.
  static StandInWindow* TopmostModal(const std::vector<StandInWindow*>& windows);

 private:
  enum class Owner { None, Game, Window, Nobody };
  static StandInWindow* Claiming(const std::vector<StandInWindow*>& windows, engine::Vector2 position);
  void Begin(StandInWindow* modal, const std::vector<StandInWindow*>& windows, engine::Vector2 position);

  Owner _owner = Owner::None;
  StandInWindow* _window = nullptr;  // the owner, when it is a window
  bool _wasHeld = false;
};

}  // namespace sdk
