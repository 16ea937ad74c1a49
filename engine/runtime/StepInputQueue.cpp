#include "engine/runtime/StepInputQueue.h"

namespace engine {

void StepInputQueue::Push(const InputState& polled) {
  if (_count > 0 && !polled.HasEdges() && polled.SameHeldState(Back())) {
    Back().SetPointerPosition(polled.PointerPosition());
    return;
  }
  if (_count == CAPACITY) {
    // Far more presses than steps (no step for a long while): the newest poll joins the one
    // before it, so no key edge is lost, only the held pointer's flicker between them.
    Back().MergeNewer(polled);
    return;
  }
  _polls[(_head + _count) % CAPACITY] = polled;
  ++_count;
}

void StepInputQueue::PopInto(InputState& step) {
  if (_count == 0) {
    step.BeginFrame();
    return;
  }
  step = _polls[_head];
  _head = (_head + 1) % CAPACITY;
  --_count;
}

}  // namespace engine
