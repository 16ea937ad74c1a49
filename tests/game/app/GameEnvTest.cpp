/*
 * Plays lists of ended runs through the static GameEnv and checks after each one whether an
 * interstitial is due. That state outlives a single test, so it is reset before and after each,
 * and an order of tests cannot change a result.
 */
#include <gtest/gtest.h>

#include "game/app/GameEnv.h"

using snowlark::GameEnv;

namespace {

// Scores are in tenths of a metre: 2000 is 200.0 m. The last field is the flag expected right
// after this run.
struct EndedRun {
  int32_t score;
  bool isNewScore;
  bool expectInterstitial;
};

struct ClearGameCase {
  const char* name;
  std::vector<EndedRun> runs;
};

class ClearGameTest : public ::testing::TestWithParam<ClearGameCase> {
 protected:
  void SetUp() override { GameEnv::Reset(); }
  void TearDown() override { GameEnv::Reset(); }
};

TEST_P(ClearGameTest, DecidesTheInterstitialRunByRun) {
  const ClearGameCase& c = GetParam();
  int32_t count = 0;
  for (const EndedRun& r : c.runs) {
    GameEnv::ClearGame(r.score, r.isNewScore);
    ++count;
    // Checked after every run, not just the last, so a flag that stays up into the following run
    // is caught too.
    EXPECT_EQ(GameEnv::IsInterstitial(), r.expectInterstitial) << c.name << ", run " << count;
    EXPECT_EQ(GameEnv::ClearCount(), count);
  }
}

// The cases follow one tally: a run earns 1 point, 2 from a score of 2000, 3 from 4000, and 1 more
// for a new best. At 3 points the flag goes up and the tally restarts from zero. So 3999 earns 2
// and the next run's 1 raises it.
INSTANTIATE_TEST_SUITE_P(
    Runs, ClearGameTest,
    ::testing::Values(
        ClearGameCase{"three short runs, then start over", {{100, false, false}, {1999, false, false}, {0, false, true}, {5, false, false}}},
        ClearGameCase{"200.0 m earns two points", {{2000, false, false}, {10, false, true}}},
        ClearGameCase{"400.0 m earns three on its own", {{4000, false, true}, {10, false, false}}},
        ClearGameCase{"a first best of 400 m earns four; the extra point is dropped",
                      {{4500, true, true}, {10, false, false}, {10, false, false}, {10, false, true}}},
        ClearGameCase{"from two points any run raises the flag", {{10, false, false}, {10, false, false}, {0, false, true}}},
        ClearGameCase{"a new best adds a point", {{10, true, false}, {10, false, true}}},
        ClearGameCase{"just under the bands", {{3999, false, false}, {10, false, true}}}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(GameEnvTest, StartGameSetsTheStartSpeedAndNothingElse) {
  GameEnv::Reset();
  EXPECT_EQ(GameEnv::ScrollSpeed(), 0.0f);
  GameEnv::StartGame();
  EXPECT_EQ(GameEnv::ScrollSpeed(), 2.0f);
  EXPECT_EQ(GameEnv::ClearCount(), 0);
  EXPECT_FALSE(GameEnv::IsInterstitial());
  GameEnv::Reset();
}

}  // namespace
