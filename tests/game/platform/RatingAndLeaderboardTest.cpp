// The rating prompt and the leaderboard stand-ins as players know them: the prompt only after
// three results and until answered for good, "Remind me later" counting again, "Rate it now"
// opening the store page, the title asking 0.5 s after its menu shows; the leaderboard keeping
// the best score; damaged files of either kept aside with a message and defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/BuildSettings.h"
#include "engine/app/Application.h"
#include "game/debug/AutoPlayer.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/common/StandInStage.h"
#include "sdk/leaderboard/Leaderboard.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/rating/standin/RatingWindow.h"
#include "tests/game/platform/PlatformFixture.h"

using sdk::rating::standin::Choice;
using sdk::rating::standin::RatingStore;
using sdk::rating::standin::RatingWindow;

namespace {

class RatingTest : public gametest::PlatformFixture {
 protected:
  explicit RatingTest(engine::testing::HarnessOptions options = gametest::GameOptions()) : PlatformFixture(options) {}
  void OpenTitleAfterRuns(int runs) {
    for (int i = 0; i < runs; ++i) {
      snowlark::GameEnv::ClearGame(100, false);
      sdk::rating::RatingPrompt::IncrementCustomEventCount();
    }
    h->Boot({"TitleScene"});
    ASSERT_TRUE(StepUntil([] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 3));
  }
  void Answer(Choice choice) {
    engine::Rect r;
    ASSERT_TRUE(RatingWindow::ButtonRect(choice, r));
    h->Tap({r.x + r.width / 2, r.y + r.height / 2}, 4);
    h->Step();
  }
  std::string File(const char* name) const { return h->DataDir() + "/" + name; }
};

TEST_F(RatingTest, PromptComesHalfASecondAfterTheMenuOnceThreeResultsAreCounted) {
  OpenTitleAfterRuns(3);
  int frames = 0;
  while (!RatingStore::Instance().PromptShowing() && frames < 120) {
    h->Step();
    ++frames;
  }
  ASSERT_TRUE(RatingStore::Instance().PromptShowing());
  EXPECT_NEAR(frames / 60.0, 0.5, 0.05);
  const auto texts = RatingStore::Instance().ShowingTexts();
  EXPECT_EQ(texts.title, "Rate my App");
  EXPECT_EQ(texts.rateButton, "Rate it now");
  EXPECT_EQ(texts.postponeButton, "Remind me later");
  EXPECT_EQ(texts.rejectButton, "No, Thanks");
  EXPECT_EQ(RatingStore::Instance().PromptsShown(), 1);
  // While it is up, the title menu beneath gets no touch.
  gametest::TapOn(*h, *gametest::Find<snowlark::TitleView>()->_buttonStart);
  h->StepSeconds(1);
  EXPECT_NE(gametest::Find<snowlark::TitleView>(), nullptr);
  EXPECT_TRUE(RatingStore::Instance().PromptShowing());
}

TEST_F(RatingTest, FewerThanThreeResultsShowNothing) {
  OpenTitleAfterRuns(2);
  h->StepSeconds(1.5);
  EXPECT_FALSE(RatingStore::Instance().PromptShowing());
  EXPECT_EQ(RatingStore::Instance().PromptsShown(), 0);
}

TEST_F(RatingTest, RemindMeLaterCountsAgainAndRateItNowOpensTheStoreOnceForGood) {
  OpenTitleAfterRuns(3);
  h->StepSeconds(1);
  Answer(Choice::Postpone);
  EXPECT_FALSE(RatingStore::Instance().PromptShowing());
  EXPECT_EQ(RatingStore::Instance().Counter(), 0);
  for (int i = 0; i < 2; ++i) sdk::rating::RatingPrompt::IncrementCustomEventCount();
  sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("t", "m", "r", "p", "n");
  EXPECT_FALSE(RatingStore::Instance().PromptShowing());
  sdk::rating::RatingPrompt::IncrementCustomEventCount();
  sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("t", "m", "r", "p", "n");
  h->Step();
  ASSERT_TRUE(RatingStore::Instance().PromptShowing());
  Answer(Choice::Rate);
  ASSERT_EQ(h->Platform().OpenedUrls().size(), 1u);
  EXPECT_EQ(h->Platform().OpenedUrls()[0], engine::build::StorePageUrl);
  // Remembered in its file: a new process never asks again.
  RatingStore::Instance().Reset();
  for (int i = 0; i < 5; ++i) sdk::rating::RatingPrompt::IncrementCustomEventCount();
  sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("t", "m", "r", "p", "n");
  EXPECT_FALSE(RatingStore::Instance().PromptShowing());
  EXPECT_EQ(RatingStore::Instance().StoredAnswer(), sdk::rating::standin::Answer::Rated);
}

TEST_F(RatingTest, DamagedFileIsKeptAsideAndTheCountStartsAfresh) {
  h->Boot({"InitializeScene"});
  { std::ofstream(File(RatingStore::FILE_NAME)) << "{\"custom_events\": 7,"; }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RatingStore::Instance().Counter(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("rating prompt's file cannot be read"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::exists(File("rating.json.bad")));
  sdk::rating::RatingPrompt::IncrementCustomEventCount();
  EXPECT_TRUE(std::filesystem::exists(File(RatingStore::FILE_NAME)));
  EXPECT_TRUE(std::filesystem::exists(File("rating.json.bad")));
}

class JapaneseRatingTest : public RatingTest {
 protected:
  static engine::testing::HarnessOptions Japanese() {
    engine::testing::HarnessOptions o = gametest::GameOptions();
    o.language = engine::SystemLanguage::Japanese;
    return o;
  }
  JapaneseRatingTest() : RatingTest(Japanese()) {}
};

TEST_F(JapaneseRatingTest, PromptIsInJapanese) {
  OpenTitleAfterRuns(3);
  h->StepSeconds(1);
  ASSERT_TRUE(RatingStore::Instance().PromptShowing());
  const auto texts = RatingStore::Instance().ShowingTexts();
  EXPECT_EQ(texts.title, "遊んでくれてありがとう！");
  EXPECT_EQ(texts.message, "よろしければアプリの評価にご協力ください。");
  EXPECT_EQ(texts.rateButton, "評価する");
  EXPECT_EQ(texts.postponeButton, "あとで");
  EXPECT_EQ(texts.rejectButton, "評価しない");
}

class BotRatingTest : public gametest::PlatformFixture {};

// The bot goes back to the title every third run, finds the prompt there and answers "Remind me
// later", which starts the count again: seven runs, two prompts.
TEST_F(BotRatingTest, TheBotAnswersRemindMeLaterAndPlaysOn) {
  snowlark::AutoPlayerOptions options;
  options.runs = 7;
  options.seed = 3;
  options.titleEveryRuns = 3;
  snowlark::AutoPlayer bot(options);
  bot.Install(h->GetEngine());
  h->Boot(snowlark::FirstScenes());
  ASSERT_TRUE(StepUntil([&] { return bot.Finished(); }, 60 * 20));
  EXPECT_EQ(RatingStore::Instance().PromptsShown(), 2);
  EXPECT_EQ(RatingStore::Instance().Counter(), 1);
  EXPECT_EQ(RatingStore::Instance().StoredAnswer(), sdk::rating::standin::Answer::None);
  EXPECT_TRUE(h->Platform().OpenedUrls().empty());
}

// An interstitial that opens late (its thread was slow) is still up on the title when the rating
// prompt comes over it. The prompt takes the input, so the bot answers it first and then closes
// the advert; a tap on the advert's close button would only land on the prompt's backdrop.
TEST_F(BotRatingTest, ThePromptOverAnAdvertIsAnsweredFirstThenTheAdvertClosed) {
  h->Boot(snowlark::FirstScenes());
  ASSERT_TRUE(StepUntil([] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 10));
  sdk::ads::InterstitialAd advert("interstitial-under-the-prompt");
  advert.LoadAd(sdk::ads::AdRequest::Builder().Build());
  StepAndSettle(1);
  advert.Show();
  StepAndSettle(0.5);
  engine::Rect r;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(r));
  for (int i = 0; i < RatingStore::PROMPT_AFTER_EVENTS; ++i) sdk::rating::RatingPrompt::IncrementCustomEventCount();
  sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("t", "m", "r", "p", "n");
  h->Step();
  sdk::StandInStage* stage = sdk::StandInStage::Find();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(RatingWindow::ButtonRect(Choice::Postpone, r));
  ASSERT_EQ(stage->TopmostModal(), static_cast<sdk::StandInWindow*>(stage->GetComponent<RatingWindow>()));

  snowlark::AutoPlayerOptions options;
  options.runs = 0;  // only the windows: it presses nothing on the title
  options.ratingAnswer = static_cast<int>(Choice::Postpone);
  snowlark::AutoPlayer bot(options);
  bot.Install(h->GetEngine());
  bool promptGoneFirst = false;
  for (int frame = 0; frame < 60 * 10 && stage->HasModalWindow(); ++frame) {
    h->Step();
    ASSERT_TRUE(Network().WaitIdle());
    if (!RatingStore::Instance().PromptShowing() && sdk::ads::standin::AdsWindow::InterstitialCloseButton(r)) promptGoneFirst = true;
  }
  EXPECT_FALSE(stage->HasModalWindow());
  EXPECT_FALSE(RatingStore::Instance().PromptShowing());
  EXPECT_FALSE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(r));
  EXPECT_TRUE(promptGoneFirst);
  EXPECT_EQ(RatingStore::Instance().Counter(), 0);  // "remind me later" starts the count again
  EXPECT_EQ(RatingStore::Instance().StoredAnswer(), sdk::rating::standin::Answer::None);
}

class LeaderboardTest : public gametest::PlatformFixture {};

TEST_F(LeaderboardTest, KeepsTheBestScorePerLeaderboardInItsOwnFile) {
  h->Boot({"InitializeScene"});
  auto& store = sdk::leaderboard::standin::LeaderboardStore::Instance();
  EXPECT_EQ(store.Best("board"), std::nullopt);
  sdk::leaderboard::Leaderboard::SubmitScore(1234, "board");
  sdk::leaderboard::Leaderboard::SubmitScore(999, "board");
  sdk::leaderboard::Leaderboard::SubmitScore(5'000'000'000LL, "other");
  EXPECT_EQ(store.Best("board"), 1234);
  store.Reset();  // a new process reads the file
  EXPECT_EQ(store.Best("board"), 1234);
  EXPECT_EQ(store.Best("other"), 5'000'000'000LL);
}

TEST_F(LeaderboardTest, DamagedFileIsKeptAsideWithAMessage) {
  h->Boot({"InitializeScene"});
  const std::string path = h->DataDir() + "/leaderboard.json";
  { std::ofstream(path) << "[1, 2"; }
  testing::internal::CaptureStderr();
  EXPECT_EQ(sdk::leaderboard::standin::LeaderboardStore::Instance().Best("board"), std::nullopt);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("leaderboard file cannot be read"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
}

}  // namespace

namespace {

// Another copy of the game on the same folder submitted its own scores since this one read the
// file: each leaderboard keeps the higher of the two, whichever copy wrote last.
TEST_F(LeaderboardTest, AnotherCopysHigherScoresAreKeptWhenThisCopySubmits) {
  h->Boot({"InitializeScene"});
  auto& store = sdk::leaderboard::standin::LeaderboardStore::Instance();
  sdk::leaderboard::Leaderboard::SubmitScore(500, "board");
  sdk::leaderboard::Leaderboard::SubmitScore(100, "other");
  // The other copy: it read the same file and raised "other" only.
  const std::string path = h->DataDir() + "/leaderboard.json";
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  nlohmann::json theirs = nlohmann::json::parse(text);
  for (auto& [key, value] : theirs["best"].items()) value = value.get<int64_t>() == 100 ? 900 : 400;
  { std::ofstream(path) << theirs.dump(); }
  sdk::leaderboard::Leaderboard::SubmitScore(600, "board");
  EXPECT_EQ(store.Best("board"), 600);
  EXPECT_EQ(store.Best("other"), 900);
  store.Reset();
  EXPECT_EQ(store.Best("board"), 600);
  EXPECT_EQ(store.Best("other"), 900);
}

// Writes of the stand-ins' own files cut short by a kill leave temporary files; the first read
// of the folder removes them, and nothing else.
TEST_F(LeaderboardTest, TheStandInsFilesLeaveNoTemporariesOfInterruptedWritesBehind) {
  h->Boot({"InitializeScene"});
  const std::vector<std::string> stale = {"leaderboard.json.tmp-a1B2c3", "rating.json.tmp-Zz9Yy8"};
  for (const std::string& name : stale) std::ofstream(h->DataDir() + "/" + name) << "{\"half";
  std::ofstream(h->DataDir() + "/rating.json.tmp-short") << "keep";
  sdk::leaderboard::Leaderboard::SubmitScore(10, "board");
  sdk::rating::RatingPrompt::IncrementCustomEventCount();
  for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(h->DataDir() + "/" + name)) << name;
  EXPECT_TRUE(std::filesystem::exists(h->DataDir() + "/rating.json.tmp-short"));
  EXPECT_EQ(sdk::rating::standin::RatingStore::Instance().Counter(), 1);
}

}  // namespace
