// The verifier plays a record with the game's own run code and says whether it comes to exactly
// what the record claims: a run the game played does; a record with any claim changed does not,
// and says which.
#include "game/replay/ReplayVerifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/debug/AutoPlayer.h"
#include "game/replay/ReplayFormat.h"
#include "game/run/GameScene.h"
#include "game/services/SaveData.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using snowlark::ReplayCheck;
using snowlark::ReplayCheckFailure;
using snowlark::ReplayRecord;

// The record of the bot's first run, played in the whole game through the pointer.
std::shared_ptr<const ReplayRecord> BotRunRecord(uint64_t seed) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.seed = seed;
  std::shared_ptr<const ReplayRecord> record;
  {
    engine::testing::Harness h(options);
    snowlark::InstallGame(h.GetEngine());
    snowlark::AutoPlayerOptions botOptions;
    botOptions.seed = seed;
    botOptions.skill = 0.85f;
    snowlark::AutoPlayer bot(botOptions);
    bot.Install(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    for (int frame = 0; frame < 100000 && !record; ++frame) {
      h.Step();
      snowlark::GameScene* scene = gametest::Find<snowlark::GameScene>();
      if (scene && scene->RunOver()) record = scene->MakeRecord();
    }
  }
  snowlark::GameEnv::Reset();
  return record;
}

// The records of the bot's first `runs` runs of one session (Retry after each), in the whole game.
std::vector<std::shared_ptr<const ReplayRecord>> BotSessionRecords(uint64_t seed, std::size_t runs) {
  snowlark::GameEnv::Reset();
  snowlark::SaveData::Instance().ResetForNewProcess();
  engine::testing::HarnessOptions options = gametest::GameOptions();
  options.seed = seed;
  std::vector<std::shared_ptr<const ReplayRecord>> records;
  {
    engine::testing::Harness h(options);
    snowlark::InstallGame(h.GetEngine());
    snowlark::AutoPlayerOptions botOptions;
    botOptions.seed = seed;
    botOptions.skill = 0.9f;
    botOptions.runs = static_cast<int>(runs);
    snowlark::AutoPlayer bot(botOptions);
    bot.Install(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    engine::Ref<snowlark::GameScene> taken;  // the next run's scene may sit where this one's was
    for (long frame = 0; frame < 2'000'000 && records.size() < runs && !bot.Finished(); ++frame) {
      h.Step();
      snowlark::GameScene* scene = gametest::Find<snowlark::GameScene>();
      if (!scene || scene == taken.Get() || !scene->RunOver()) continue;
      taken = scene;
      records.push_back(scene->MakeRecord());
    }
  }
  snowlark::GameEnv::Reset();
  return records;
}

// The verifier plays in a bare world (nothing drawn, no bird, no scenery): every run the whole
// game played, short or long, with its lane changes cut short by a crash or not, comes to the
// same steps, score and final state there.
TEST(ReplayVerifierBareWorldTest, EveryRunOfASessionComesToWhatTheWholeGamePlayed) {
  const auto records = BotSessionRecords(11, 20);
  ASSERT_EQ(records.size(), 20u);
  uint32_t shortest = UINT32_MAX, longest = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_NE(records[i], nullptr);
    const ReplayCheck check = snowlark::PlayReplay(*records[i]);
    EXPECT_TRUE(check.ended) << "run " << i;
    EXPECT_EQ(check.steps, records[i]->steps) << "run " << i;
    EXPECT_EQ(check.score, records[i]->score) << "run " << i;
    EXPECT_EQ(check.stateHash, records[i]->stateHash) << "run " << i;
    shortest = std::min(shortest, records[i]->steps);
    longest = std::max(longest, records[i]->steps);
  }
  EXPECT_LT(shortest * 2, longest) << "runs of varied length";
}

class ReplayVerifierTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_record = BotRunRecord(3); }
  static void TearDownTestSuite() { s_record.reset(); }
  static inline std::shared_ptr<const ReplayRecord> s_record;
};

TEST_F(ReplayVerifierTest, ARunTheGamePlayedComesToExactlyItsRecord) {
  ASSERT_NE(s_record, nullptr);
  EXPECT_GT(s_record->steps, 600u);
  EXPECT_GE(s_record->pressEdges.size(), 2u) << "the bot changed lanes";
  const ReplayCheck check = snowlark::VerifyReplay(*s_record);
  EXPECT_TRUE(check.matches) << check.reason;
  EXPECT_TRUE(check.ended);
  EXPECT_EQ(check.score, s_record->score);
  EXPECT_EQ(check.steps, s_record->steps);
  EXPECT_EQ(check.stateHash, s_record->stateHash);
  // And through its bytes, as a file or a link carries it.
  const ReplayCheck fromBytes = snowlark::VerifyReplayBytes(snowlark::ReplayFormat::Write(*s_record));
  EXPECT_TRUE(fromBytes.matches) << fromBytes.reason;
}

TEST_F(ReplayVerifierTest, AnyChangedClaimIsCaughtAndNamed) {
  ASSERT_NE(s_record, nullptr);
  struct Case {
    const char* what;
    void (*change)(ReplayRecord&);
    ReplayCheckFailure failure;
  };
  const Case cases[] = {
      {"a score a tenth higher", [](ReplayRecord& r) { r.score += 1; }, ReplayCheckFailure::ScoreDiffers},
      {"a run claimed longer", [](ReplayRecord& r) { r.steps += 30; }, ReplayCheckFailure::StepsDiffer},
      {"a run claimed shorter", [](ReplayRecord& r) { r.steps -= 30; }, ReplayCheckFailure::NoEnd},
      {"another end state", [](ReplayRecord& r) { r.stateHash ^= 1; }, ReplayCheckFailure::HashDiffers},
      {"another track", [](ReplayRecord& r) { r.seed += 1; }, ReplayCheckFailure::StepsDiffer},
      {"no input at all", [](ReplayRecord& r) { r.pressEdges.clear(); }, ReplayCheckFailure::StepsDiffer},
      {"other rules", [](ReplayRecord& r) { r.rules += 1; }, ReplayCheckFailure::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayRecord changed = *s_record;
    c.change(changed);
    const ReplayCheck check = snowlark::VerifyReplay(changed);
    EXPECT_FALSE(check.matches);
    // A run on another track or without input may live a little longer or shorter: either way
    // it does not end where the record says.
    if (c.failure == ReplayCheckFailure::StepsDiffer)
      EXPECT_TRUE(check.failure == ReplayCheckFailure::StepsDiffer || check.failure == ReplayCheckFailure::NoEnd)
          << snowlark::ReplayCheckFailureName(check.failure);
    else
      EXPECT_EQ(check.failure, c.failure) << snowlark::ReplayCheckFailureName(check.failure);
    EXPECT_FALSE(check.reason.empty());
  }
}

TEST_F(ReplayVerifierTest, TheLimitsStopAReplayThatWouldRunOn) {
  ASSERT_NE(s_record, nullptr);
  snowlark::ReplayCheckLimits fewSteps;
  fewSteps.maxSteps = 100;
  EXPECT_EQ(snowlark::VerifyReplay(*s_record, fewSteps).failure, ReplayCheckFailure::StepLimit);
  snowlark::ReplayCheckLimits noTime;
  noTime.maxSeconds = 0;
  const ReplayCheck timed = snowlark::VerifyReplay(*s_record, noTime);
  EXPECT_EQ(timed.failure, ReplayCheckFailure::TimeLimit);
  EXPECT_LE(timed.playedSteps, 256u) << "the clock is looked at every 256 steps";
}

TEST_F(ReplayVerifierTest, PlayingGoesOnToTheCrashWhateverTheRecordClaims) {
  ASSERT_NE(s_record, nullptr);
  ReplayRecord claim = *s_record;
  claim.steps = snowlark::ReplayFormat::MAX_STEPS;
  claim.score = 0;
  const ReplayCheck played = snowlark::PlayReplay(claim);
  EXPECT_TRUE(played.ended);
  EXPECT_EQ(played.steps, s_record->steps);
  EXPECT_EQ(played.score, s_record->score);
  EXPECT_EQ(played.stateHash, s_record->stateHash);
  EXPECT_FALSE(played.matches);
}

TEST_F(ReplayVerifierTest, AThreadThatRunsAGameCannotVerifyOnIt) {
  ASSERT_NE(s_record, nullptr);
  engine::testing::Harness h(gametest::GameOptions());
  const ReplayCheck check = snowlark::VerifyReplay(*s_record);
  EXPECT_EQ(check.failure, ReplayCheckFailure::EngineBusy);
  EXPECT_FALSE(check.matches);
}

TEST(ReplayVerifierBytesTest, BytesThatAreNoRecordAreRefusedWithTheReadersReason) {
  const ReplayCheck check = snowlark::VerifyReplayBytes("not a replay");
  EXPECT_EQ(check.failure, ReplayCheckFailure::Rejected);
  EXPECT_EQ(check.rejection, snowlark::ReplayRejection::WrongMagic);
  EXPECT_NE(check.reason.find("not a Snowlark replay"), std::string::npos);
}

}  // namespace
