// Plays a replay record back with the game's own run code, on a headless engine of its own (no
// window, sound or drawing), and says what it comes to and whether that is what the record
// claims. The leaderboard's server ranks only what this has played.
//
// Threads: each call builds and runs its own engine on the calling thread and shares nothing
// mutable with another call, so several threads may verify at once (the engine's running
// globals and the game's own per-process state are per thread). A thread that already runs an
// engine of its own (a game) cannot verify on it: the call says so and plays nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayRecord.h"

namespace snowlark {

struct ReplayCheckLimits {
  // Steps played at most, whatever the record claims (the record's own steps cap it too).
  uint32_t maxSteps = ReplayFormat::MAX_STEPS;
  // Wall-clock seconds at most.
  double maxSeconds = 30.0;
};

enum class ReplayCheckFailure : uint8_t {
  None,
  Rejected,       // the bytes are no record this build plays (see `rejection`)
  EngineBusy,     // this thread already runs an engine
  StepLimit,      // the run had not ended within the step limit
  TimeLimit,      // ... within the time limit
  NoEnd,          // the run went on past the step where the record says it ended
  StepsDiffer,    // it ended, at another step
  ScoreDiffers,   // at the record's step, with another score
  HashDiffers,    // with the record's score and steps, in another state
};

const char* ReplayCheckFailureName(ReplayCheckFailure failure);

struct ReplayCheck {
  bool matches = false;  // score, steps and hash are the record's, exactly
  ReplayCheckFailure failure = ReplayCheckFailure::None;
  ReplayRejection rejection = ReplayRejection::None;  // when Rejected
  std::string reason;    // for a person; empty when it matches
  bool ended = false;    // the runner crashed within the limits
  int32_t score = 0;     // tenths of a metre, as played
  uint32_t steps = 0;    // the run's steps, as played
  uint64_t stateHash = 0;
  uint32_t playedSteps = 0;  // engine steps run, start-up included
};

// Plays `record` to its crash (or the limits) and compares what it comes to with what the record
// claims: it stops as soon as the run goes past the record's own step count.
ReplayCheck VerifyReplay(const ReplayRecord& record, const ReplayCheckLimits& limits = {});
// Plays the record's seed and input to the crash (or the limits) whatever the record claims,
// and says what it comes to; `matches` and `failure` still compare it with the claim.
ReplayCheck PlayReplay(const ReplayRecord& record, const ReplayCheckLimits& limits = {});
// Reads `bytes` (ReplayFormat::Read) and plays the record.
ReplayCheck VerifyReplayBytes(std::string_view bytes, const ReplayCheckLimits& limits = {});

}  // namespace snowlark
