#include "server/verify/GameRunVerifier.h"

#include <algorithm>
#include <chrono>

#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayVerifier.h"

namespace server {

namespace {

// The game's own run, played from the replay's seed and input on a headless engine of the
// calling thread's own: the score ranked is the one this play-back reaches, and only when it is
// exactly what the replay recorded (score, steps and the run's final state).
class GameRunVerifier final : public RunVerifier {
 public:
  Verdict Verify(std::string_view replay, const VerifyLimits& limits) override {
    Verdict verdict;
    // Read first: the seed and rules the verdict names come from an accepted record only.
    const snowlark::ReplayReadResult read = snowlark::ReplayFormat::Read(replay);
    if (!read.Ok()) {
      verdict.reason = "the replay is refused: " + read.message;
      return verdict;
    }
    snowlark::ReplayCheckLimits checkLimits;
    checkLimits.maxSteps = static_cast<uint32_t>(std::min<int64_t>(limits.maxSteps, snowlark::ReplayFormat::MAX_STEPS));
    checkLimits.maxSeconds = std::chrono::duration<double>(limits.maxTime).count();
    const snowlark::ReplayCheck check = snowlark::VerifyReplay(read.record, checkLimits);
    if (!check.matches) {
      verdict.reason = "the replay does not play back to its run: " + check.reason;
      return verdict;
    }
    verdict.accepted = true;
    verdict.score = check.score;
    verdict.frames = static_cast<int32_t>(check.steps);
    verdict.seed = read.record.seed;
    verdict.rulesVersion = read.record.rules;
    return verdict;
  }
};

}  // namespace

std::unique_ptr<RunVerifier> MakeGameRunVerifier() { return std::make_unique<GameRunVerifier>(); }

}  // namespace server
