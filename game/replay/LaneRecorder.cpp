/*
 * Starts each recording empty but keeps its room, since clearing a vector leaves its capacity.
 */
#include "game/replay/LaneRecorder.h"

namespace snowlark {

void LaneRecorder::Reserve() {
  if (_edges.capacity() < CAPACITY) _edges.reserve(CAPACITY);
  Clear();
}

void LaneRecorder::Clear() {
  _edges.clear();
  _held = false;
  _overflowed = false;
}

}  // namespace snowlark
