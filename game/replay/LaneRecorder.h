// Writes down a run's lane input as it is played: the steps at which it changes. Its room is set
// aside before the run (Reserve), so recording never allocates while the run goes on; a run
// that changes its input more often than a replay can hold stops being recorded (Overflowed).
#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/ReplayFormat.h"

namespace snowlark {

class LaneRecorder {
 public:
  static constexpr std::size_t CAPACITY = ReplayFormat::MAX_PRESS_EDGES;

  // Sets the room aside (once; later calls keep it) and starts an empty recording.
  void Reserve();
  void Clear();
  // The lane input of the run's step `step` (steps in ascending order): held or not.
  void Note(uint32_t step, bool held) {
    if (held == _held) return;
    _held = held;
    if (_edges.size() < _edges.capacity() && _edges.size() < CAPACITY)
      _edges.push_back(step);
    else
      _overflowed = true;
  }
  bool Overflowed() const { return _overflowed; }
  const std::vector<uint32_t>& Edges() const { return _edges; }

 private:
  std::vector<uint32_t> _edges;
  bool _held = false;
  bool _overflowed = false;
};

// Reads a recorded lane input back, step by step.
class LaneScript {
 public:
  LaneScript() = default;
  explicit LaneScript(const std::vector<uint32_t>* edges) : _edges(edges) {}
  // The input at the run's step `step`; steps are asked in ascending order.
  bool HeldAt(uint32_t step) {
    if (!_edges) return false;
    while (_next < _edges->size() && (*_edges)[_next] <= step) {
      _held = !_held;
      ++_next;
    }
    return _held;
  }

 private:
  const std::vector<uint32_t>* _edges = nullptr;
  std::size_t _next = 0;
  bool _held = false;
};

}  // namespace snowlark
