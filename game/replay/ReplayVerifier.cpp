#include "game/replay/ReplayVerifier.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "game/app/Define.h"
#include "game/app/GameEnv.h"
#include "game/run/GameScene.h"
#include "game/scenes/Scenes.h"

namespace snowlark {

namespace {

// Engine steps before the run's first step: the scene is built and started in the first one.
constexpr uint32_t START_STEPS = 2;
// The crash is seen in the step after the run's last: a little room past the record's end.
constexpr uint32_t END_STEPS = 2;
constexpr uint32_t CLOCK_EVERY = 256;  // steps between looks at the wall clock
constexpr uint32_t STEPS_PER_FRAME = 8;  // divides CLOCK_EVERY

ReplayCheck Failed(ReplayCheck check, ReplayCheckFailure failure, std::string reason) {
  check.matches = false;
  check.failure = failure;
  check.reason = std::move(reason);
  return check;
}

std::string Tenths(int32_t tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m"; }

}  // namespace

const char* ReplayCheckFailureName(ReplayCheckFailure failure) {
  switch (failure) {
    case ReplayCheckFailure::None: return "none";
    case ReplayCheckFailure::Rejected: return "rejected";
    case ReplayCheckFailure::EngineBusy: return "engine-busy";
    case ReplayCheckFailure::StepLimit: return "step-limit";
    case ReplayCheckFailure::TimeLimit: return "time-limit";
    case ReplayCheckFailure::NoEnd: return "no-end";
    case ReplayCheckFailure::StepsDiffer: return "steps-differ";
    case ReplayCheckFailure::ScoreDiffers: return "score-differs";
    case ReplayCheckFailure::HashDiffers: return "hash-differs";
  }
  return "unknown";
}

namespace {

// `stopPastRecord`: stop as soon as the run has gone past the record's steps (verifying), or
// play on to the crash (playing).
ReplayCheck Play(const ReplayRecord& record, const ReplayCheckLimits& limits, bool stopPastRecord) {
  ReplayCheck check;
  std::string why;
  if (record.rules != RULES_VERSION) {
    check.rejection = ReplayRejection::OtherRules;
    return Failed(check, ReplayCheckFailure::Rejected,
                  "the replay was played under the game's rules version " + std::to_string(record.rules) + "; this build plays version " +
                      std::to_string(RULES_VERSION) + ", where it would be another run");
  }
  if (const ReplayRejection r = ReplayFormat::CheckFields(record, &why); r != ReplayRejection::None) {
    check.rejection = r;
    return Failed(check, ReplayCheckFailure::Rejected, why);
  }
  if (engine::Engine::HasCurrent())
    return Failed(check, ReplayCheckFailure::EngineBusy, "this thread already runs an engine; a replay is verified on a thread of its own");

  const auto start = std::chrono::steady_clock::now();
  GameEnv::Reset();  // this thread's game state, as a fresh process has it
  engine::HeadlessConfig config;
  config.dataPath = "";  // nothing is read or written
  engine::HeadlessPlatform platform(config);
  GameScene* scene = nullptr;
  {
    engine::Engine engine(platform);
    engine.SetFixedStep(Define::StepSeconds);
    auto shared = std::make_shared<const ReplayRecord>(record);
    engine.RegisterScene(scenes::RUN_CHECK_SCENE_NAME, [shared](engine::Scene&) { scenes::BuildRunCheckScene(shared); });
    engine.Boot({scenes::RUN_CHECK_SCENE_NAME});
    scene = engine::FindFirstObjectByType<GameScene>();
    const uint32_t runLimit = stopPastRecord ? std::min(record.steps, limits.maxSteps) : limits.maxSteps;
    const uint32_t stepLimit = runLimit + START_STEPS + END_STEPS;
    bool outOfTime = false;
    while (scene && !scene->RunOver() && check.playedSteps < stepLimit && (!stopPastRecord || scene->RunSteps() <= record.steps)) {
      // Several steps a frame, as a watched replay at 4x takes them: the same steps, with the
      // frame's own work (input, the audio's pump, drawing nothing) done once for all of them.
      // Never past the limits, nor past the step after the record's last.
      uint32_t steps = std::min(STEPS_PER_FRAME, stepLimit - check.playedSteps);
      if (stopPastRecord) steps = std::min(steps, record.steps + 1 - scene->RunSteps());
      platform.SetFixedDelta(static_cast<double>(steps) * Define::StepSeconds);
      const uint32_t before = check.playedSteps;
      engine.Frame();
      check.playedSteps += static_cast<uint32_t>(engine.StepsLastFrame());
      if (check.playedSteps / CLOCK_EVERY != before / CLOCK_EVERY &&
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limits.maxSeconds) {
        outOfTime = true;
        break;
      }
    }
    if (scene) {
      check.ended = scene->RunOver();
      check.score = scene->ScoreTenths();
      check.steps = scene->RunSteps();
      check.stateHash = scene->StateHash();
    }
    if (!scene) check = Failed(check, ReplayCheckFailure::NoEnd, "the run's scene could not be built");
    else if (outOfTime && !check.ended)
      check = Failed(check, ReplayCheckFailure::TimeLimit, "the run had not ended after " + std::to_string(limits.maxSeconds) + " s of playing it");
    else if (!check.ended && stopPastRecord && check.steps > record.steps)
      check = Failed(check, ReplayCheckFailure::NoEnd, "the run went on past step " + std::to_string(record.steps) + ", where the replay says it ended");
    else if (!check.ended)
      check = Failed(check, ReplayCheckFailure::StepLimit, "the run had not ended within " + std::to_string(limits.maxSteps) + " steps");
  }
  GameEnv::Reset();
  if (check.failure != ReplayCheckFailure::None) return check;
  if (check.steps != record.steps)
    return Failed(check, ReplayCheckFailure::StepsDiffer,
                  "the run ended at step " + std::to_string(check.steps) + ", not at step " + std::to_string(record.steps) + " as the replay says");
  if (check.score != record.score)
    return Failed(check, ReplayCheckFailure::ScoreDiffers, "the run came to " + Tenths(check.score) + ", not " + Tenths(record.score) + " as the replay says");
  if (check.stateHash != record.stateHash)
    return Failed(check, ReplayCheckFailure::HashDiffers, "the run ended in another state than the replay's (its hash differs)");
  check.matches = true;
  return check;
}

}  // namespace

ReplayCheck VerifyReplay(const ReplayRecord& record, const ReplayCheckLimits& limits) { return Play(record, limits, true); }

ReplayCheck PlayReplay(const ReplayRecord& record, const ReplayCheckLimits& limits) { return Play(record, limits, false); }

ReplayCheck VerifyReplayBytes(std::string_view bytes, const ReplayCheckLimits& limits) {
  ReplayReadResult read = ReplayFormat::Read(bytes);
  if (!read.Ok()) {
    ReplayCheck check;
    check.rejection = read.rejection;
    return Failed(check, ReplayCheckFailure::Rejected, read.message);
  }
  return VerifyReplay(read.record, limits);
}

}  // namespace snowlark
