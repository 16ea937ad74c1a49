// What a recorded run depends on besides its seed and its input: the rules of the game itself.
// A replay carries the rules version it was played under; one from other rules is refused,
// never played as a different run.
#pragma once

#include <cfloat>
#include <cstdint>

namespace snowlark {

// Raise it with any change that would make a recorded run play differently: the track, the
// speeds, the lanes and their changes, the contacts, the step length, the random numbers and
// how they are drawn, the score.
inline constexpr uint16_t RULES_VERSION = 1;

// float and double arithmetic is done in their own precision (SSE on x86-64, WebAssembly's own
// instructions), not in x87's wider registers: a run's numbers are the same on every target.
static_assert(FLT_EVAL_METHOD == 0, "the run needs float and double computed in their own precision");

}  // namespace snowlark
