// The input between shown frames and fixed steps. The platform polls once per shown frame; the
// game reads its input once per step, and a frame can run no step (a display faster than the
// step rate) or several (a slow one). So each frame's poll waits here until a step takes it:
// a press is seen by exactly one step (never lost when a frame runs none, never doubled when it
// runs several), and a press and release polled in different frames reach different steps even
// if no step ran between them. A step that finds nothing new keeps what is held and sees no key
// go down or up.
//
// A poll that changes nothing but the pointer's position (the usual case) only moves the
// position of the poll still waiting, so the queue holds at most the presses and releases no
// step has taken yet: a few, at human speed.
#pragma once

#include <array>
#include <cstddef>

#include "engine/input/InputState.h"

namespace engine {

class StepInputQueue {
 public:
  static constexpr std::size_t CAPACITY = 16;

  // A shown frame's poll.
  void Push(const InputState& polled);
  // The next step's input into `step`: the oldest poll no step has taken, or, when there is
  // none, `step` as the last step left it without its edges.
  void PopInto(InputState& step);
  std::size_t Pending() const { return _count; }

 private:
  InputState& Back() { return _polls[(_head + _count - 1) % CAPACITY]; }

  std::array<InputState, CAPACITY> _polls{};
  std::size_t _head = 0;
  std::size_t _count = 0;
};

}  // namespace engine
