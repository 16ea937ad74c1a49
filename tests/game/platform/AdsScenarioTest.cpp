// Thirty runs by the bot, headless: the interstitial comes at exactly the results whose points
// reach three, the sound is muted exactly while it is on screen, the bot closes it with a tap on
// its close button, and the runs go on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/BuildSettings.h"
#include "game/debug/AutoPlayer.h"
#include "game/run/GameScene.h"
#include "game/services/SimpleSoundManager.h"
#include "game/ui/ResultView.h"
#include "sdk/leaderboard/standin/LeaderboardStore.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

class AdsScenarioTest : public gametest::PlatformFixture {};

// The results at which an interstitial is due, from the runs' scores alone.
std::vector<bool> DueResults(const std::vector<int32_t>& scores) {
  std::vector<bool> due;
  int points = 0;
  int32_t best = 0;
  for (int32_t score : scores) {
    points += 1 + (score >= 2000) + (score >= 4000) + (score > best);
    best = std::max(best, score);
    due.push_back(points >= 3);
    if (points >= 3) points = 0;
  }
  return due;
}

TEST_F(AdsScenarioTest, InterstitialsComeWhereDueMuteWhileUpAndTheBotPlaysOn) {
  constexpr int RUNS = 30;
  snowlark::AutoPlayerOptions options;
  options.runs = RUNS;
  options.seed = 11;
  snowlark::AutoPlayer bot(options);
  bot.Install(h->GetEngine());
  h->Boot(snowlark::FirstScenes());

  std::vector<bool> shownAtResult;
  bool wasUp = false;
  int muteMismatches = 0, upOffResult = 0;
  // After the last result the frames go on a second, for its interstitial to come up.
  long framesAfterLast = 0;
  for (long frame = 0; frame < 60L * 60 * 60 && framesAfterLast < 60; ++frame) {
    if (bot.Finished()) ++framesAfterLast;
    h->Step();
    ASSERT_TRUE(Network().WaitIdle());
    sdk::ads::standin::ScreenState screen;
    Network().Snapshot(screen);
    const bool up = screen.interstitial != nullptr;
    if (up != snowlark::SimpleSoundManager::Instance()->Volume().Mute()) ++muteMismatches;
    snowlark::GameScene* run = gametest::Find<snowlark::GameScene>();
    const bool onResult = run && run->_resultView->IsVisible();
    if (up && !onResult) ++upOffResult;
    if (up && !wasUp) shownAtResult.push_back(true);
    wasUp = up;
  }
  ASSERT_TRUE(bot.Finished()) << bot.RunScores().size() << " runs";
  const std::vector<bool> due = DueResults(bot.RunScores());
  const int dueCount = static_cast<int>(std::count(due.begin(), due.end(), true));
  EXPECT_GT(dueCount, 3);
  EXPECT_EQ(static_cast<int>(shownAtResult.size()), dueCount);
  EXPECT_EQ(snowlark::AdStatistics::Process().interstitialsShown.load(), dueCount);
  EXPECT_EQ(muteMismatches, 0);
  EXPECT_EQ(upOffResult, 0);
  // The leaderboard holds the best of the runs.
  const int32_t best = *std::max_element(bot.RunScores().begin(), bot.RunScores().end());
  EXPECT_EQ(sdk::leaderboard::standin::LeaderboardStore::Instance().Best(engine::build::LeaderboardId), best);
}

}  // namespace

namespace {

// Adverts that take longer to load than a run lasts: the bot still plays every run, and nothing
// is drawn or muted before an advert has really loaded.
TEST_F(AdsScenarioTest, SlowNetworkTheBotPlaysOn) {
  SetMode(sdk::ads::standin::FillMode::Slow);
  snowlark::AutoPlayerOptions options;
  options.runs = 6;
  options.seed = 5;
  snowlark::AutoPlayer bot(options);
  bot.Install(h->GetEngine());
  h->Boot(snowlark::FirstScenes());
  int muteMismatches = 0;
  for (long frame = 0; frame < 60L * 60 * 30 && !bot.Finished(); ++frame) {
    h->Step();
    ASSERT_TRUE(Network().WaitIdle());
    sdk::ads::standin::ScreenState screen;
    Network().Snapshot(screen);
    if ((screen.interstitial != nullptr) != snowlark::SimpleSoundManager::Instance()->Volume().Mute()) ++muteMismatches;
  }
  EXPECT_TRUE(bot.Finished());
  EXPECT_EQ(muteMismatches, 0);
  EXPECT_GT(Network().LoadsIssued(), 2);
}

}  // namespace
