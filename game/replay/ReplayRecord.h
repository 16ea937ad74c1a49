// One run as data: what the game needs to play it again exactly, and what it came to.
#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/RunRules.h"

namespace snowlark {

struct ReplayRecord {
  uint16_t rules = RULES_VERSION;
  uint64_t seed = 0;
  // The run's steps (counted from 0) at which the lane input changed, in ascending order: the
  // first is where the press starts, the next where it ends, and so on. Before the first the
  // input is not held (the right lane); after an odd count of them it is held (the left lane).
  std::vector<uint32_t> pressEdges;
  int32_t score = 0;     // tenths of a metre, as the result shows it
  uint32_t steps = 0;    // the run's steps, up to the one before the crash was seen
  uint64_t stateHash = 0;  // of the run's state at its end (game/replay/RunStateHash.h)

  bool operator==(const ReplayRecord&) const = default;
};

}  // namespace snowlark
