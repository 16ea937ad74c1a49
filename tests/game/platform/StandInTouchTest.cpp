// The windows the outside packages put over the game (the interstitial, the rewarded video, a
// tapped banner and the advert it opens, the quit dialog, the rating prompt), touched as a person
// touches them: the finger goes down, stays a few frames, and lifts, each as one event, with the
// input state left alone in between. A release off the button lets it go, as the game's own
// buttons do; the game beneath sees none of a press that belongs to a window; the back key
// closes what a player may close with it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/platform/AdManager.h"
#include "game/platform/AndroidEscape.h"
#include "game/run/GameScene.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/android/standin/AlertDialogWindow.h"
#include "sdk/common/StandInStage.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/rating/standin/RatingWindow.h"
#include "tests/game/platform/PlatformFixture.h"

using sdk::ads::standin::AdsWindow;
using sdk::android::standin::AlertDialogWindow;
using sdk::android::standin::JavaVm;
using sdk::rating::standin::Choice;
using sdk::rating::standin::RatingStore;
using sdk::rating::standin::RatingWindow;

namespace {

using gametest::PointerProbe;

engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

class StandInTouchTest;

// One window a player meets and one of its buttons: how it comes up, where the button is, and
// whether pressing it did what it says.
struct Target {
  const char* name;
  std::function<void(StandInTouchTest&)> open;
  std::function<bool(engine::Rect&)> button;
  std::function<bool()> answered;
  // What the back key does to the window: true when it closes it as its close button would.
  bool backCloses;
  std::function<bool()> backAnswered;
};
void PrintTo(const Target& t, std::ostream* out) { *out << t.name; }

class StandInTouchTest : public gametest::PlatformFixture {
 public:
  void SetUp() override {
    PlatformFixture::SetUp();
    h->Boot({"TitleScene"});
    ASSERT_TRUE(StepUntil([] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 3));
    h->StepSeconds(0.5);
    ads = snowlark::AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    probe = engine::SceneObject::Create("Probe")->AddComponent<PointerProbe>();
  }

  void Settle() {
    ASSERT_TRUE(Network().WaitIdle());
    ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
    h->Step(2);
    ASSERT_TRUE(Network().WaitIdle());
    ASSERT_TRUE(JavaVm::Instance().WaitUiThreadIdle());
    h->Step();
  }
  sdk::ads::standin::ScreenState Screen() {
    sdk::ads::standin::ScreenState state;
    Network().Snapshot(state);
    return state;
  }
  void OpenInterstitial() {
    ASSERT_TRUE(ads->LoadInterstitial());
    StepAndSettle(1);
    ads->ShowInterstitial();
    StepAndSettle(0.5);
    ASSERT_TRUE(Screen().interstitial);
  }
  void OpenRewardedVideo() {
    ASSERT_TRUE(ads->LoadRewardBasedVideo());
    StepAndSettle(1);
    ASSERT_TRUE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
    StepAndSettle(0.5);
    ASSERT_TRUE(Screen().rewarded);
  }
  // The title's own banner, tapped as a person taps it, opens its advert over the game.
  void OpenAdvertFromBanner() {
    StepAndSettle(1);
    engine::Rect banner;
    ASSERT_TRUE(AdsWindow::BannerRect(false, banner)) << "the title shows its banner";
    h->Tap(Centre(banner), 6);
    Settle();
    ASSERT_TRUE(Screen().openedBanner);
  }
  void OpenQuitDialog() {
    h->PressKey(engine::KeyCode::Backspace);
    h->Step();
    Settle();
    ASSERT_TRUE(AlertDialogWindow::Showing());
  }
  void OpenRatingPrompt() {
    for (int i = 0; i < RatingStore::PROMPT_AFTER_EVENTS; ++i) sdk::rating::RatingPrompt::IncrementCustomEventCount();
    sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("Rate my App", "Please rate it", "Rate it now", "Remind me later", "No, Thanks");
    h->Step(2);
    ASSERT_TRUE(RatingStore::Instance().PromptShowing());
  }

  snowlark::AdManager* ads = nullptr;
  PointerProbe* probe = nullptr;
};

bool CloseButton(engine::Rect& r) { return AdsWindow::InterstitialCloseButton(r); }
bool Answered(Choice choice) {
  if (RatingStore::Instance().PromptShowing()) return false;
  switch (choice) {
    case Choice::Rate: return RatingStore::Instance().StoredAnswer() == sdk::rating::standin::Answer::Rated;
    case Choice::Reject: return RatingStore::Instance().StoredAnswer() == sdk::rating::standin::Answer::Declined;
    case Choice::Postpone: return RatingStore::Instance().StoredAnswer() == sdk::rating::standin::Answer::None;
  }
  return false;
}
std::function<bool(engine::Rect&)> RatingButton(Choice choice) {
  return [choice](engine::Rect& r) { return RatingWindow::ButtonRect(choice, r); };
}
std::function<bool(engine::Rect&)> DialogButton(int32_t which) {
  return [which](engine::Rect& r) { return AlertDialogWindow::ButtonRect(which, r); };
}
bool Up(std::shared_ptr<sdk::ads::standin::AdState> sdk::ads::standin::ScreenState::*ad) {
  sdk::ads::standin::ScreenState state;
  sdk::ads::standin::AdsNetwork::Instance().Snapshot(state);
  return state.*ad != nullptr;
}
bool NoDialog() { return JavaVm::Instance().Dialogs().Count() == 0; }

const Target TARGETS[] = {
    {"InterstitialClose", &StandInTouchTest::OpenInterstitial, CloseButton,
     [] { return !Up(&sdk::ads::standin::ScreenState::interstitial); }, true,
     [] { return !Up(&sdk::ads::standin::ScreenState::interstitial); }},
    {"RewardedVideoClose", &StandInTouchTest::OpenRewardedVideo, CloseButton,
     [] { return !Up(&sdk::ads::standin::ScreenState::rewarded); }, true, [] { return !Up(&sdk::ads::standin::ScreenState::rewarded); }},
    {"OpenedAdvertClose", &StandInTouchTest::OpenAdvertFromBanner, CloseButton,
     [] { return !Up(&sdk::ads::standin::ScreenState::openedBanner) && sdk::ads::standin::AdsNetwork::Instance().BannersOpened() == 1; },
     true, [] { return !Up(&sdk::ads::standin::ScreenState::openedBanner); }},
    {"OpenedAdvertLink", &StandInTouchTest::OpenAdvertFromBanner, [](engine::Rect& r) { return AdsWindow::AdvertiserLink(r); },
     [] { return !Up(&sdk::ads::standin::ScreenState::openedBanner); }, true,
     [] { return !Up(&sdk::ads::standin::ScreenState::openedBanner); }},
    {"QuitDialogNo", &StandInTouchTest::OpenQuitDialog, DialogButton(sdk::android::standin::BUTTON_NEGATIVE),
     [] { return NoDialog() && !snowlark::AndroidEscape::IsApplicationQuit(); }, false, nullptr},
    {"QuitDialogYes", &StandInTouchTest::OpenQuitDialog, DialogButton(sdk::android::standin::BUTTON_POSITIVE),
     [] { return NoDialog() && snowlark::AndroidEscape::IsApplicationQuit(); }, false, nullptr},
    {"RatingRate", &StandInTouchTest::OpenRatingPrompt, RatingButton(Choice::Rate), [] { return Answered(Choice::Rate); }, true,
     [] { return Answered(Choice::Postpone); }},
    {"RatingLater", &StandInTouchTest::OpenRatingPrompt, RatingButton(Choice::Postpone), [] { return Answered(Choice::Postpone); }, true,
     [] { return Answered(Choice::Postpone); }},
    {"RatingNoThanks", &StandInTouchTest::OpenRatingPrompt, RatingButton(Choice::Reject), [] { return Answered(Choice::Reject); }, true,
     [] { return Answered(Choice::Postpone); }},
};

// A person's tap lasts from one frame (a flick) to 300 ms (18 frames at 60 a second).
constexpr int HOLDS[] = {1, 4, 9, 18};

struct TouchCase {
  Target target;
  int holdFrames;
};
void PrintTo(const TouchCase& c, std::ostream* out) { *out << c.target.name << " held " << c.holdFrames << " frames"; }

class StandInTapTest : public StandInTouchTest, public ::testing::WithParamInterface<TouchCase> {};

std::vector<TouchCase> TouchCases() {
  std::vector<TouchCase> cases;
  for (const Target& t : TARGETS)
    for (int hold : HOLDS) cases.push_back({t, hold});
  return cases;
}

TEST_P(StandInTapTest, APressHeldAnyLengthAndReleasedOnTheButtonAnswersIt) {
  const TouchCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(c.target.open(*this));
  engine::Rect button;
  ASSERT_TRUE(c.target.button(button));
  probe->heldFrames = 0;
  h->PointerDown(Centre(button));
  h->Step(c.holdFrames);
  EXPECT_FALSE(c.target.answered()) << "answered before the finger lifted";
  h->PointerUp();
  h->Step();
  Settle();
  EXPECT_TRUE(c.target.answered()) << "a " << c.holdFrames << "-frame press on " << c.target.name << " did nothing";
  EXPECT_EQ(probe->heldFrames, 0) << "the game beneath saw the window's press";
}

INSTANTIATE_TEST_SUITE_P(Holds, StandInTapTest, ::testing::ValuesIn(TouchCases()),
                         [](const auto& p) { return std::string(p.param.target.name) + "Held" + std::to_string(p.param.holdFrames); });

class StandInWindowTest : public StandInTouchTest, public ::testing::WithParamInterface<Target> {};

TEST_P(StandInWindowTest, AReleaseOffTheButtonLetsItGoAndTheNextTapStillWorks) {
  const Target& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(t.open(*this));
  engine::Rect button;
  ASSERT_TRUE(t.button(button));
  h->PointerDown(Centre(button));
  h->Step(5);
  h->PointerMove({Centre(button).x, Centre(button).y - button.height * 2});  // slid off it
  h->Step(5);
  h->PointerUp();
  h->Step();
  Settle();
  EXPECT_FALSE(t.answered()) << "a press let go off " << t.name << " answered it";
  ASSERT_TRUE(t.button(button)) << "the window went";

  // A press that begins beside the button and slides onto it is not the button's either.
  h->PointerDown({Centre(button).x, Centre(button).y - button.height * 2});
  h->Step(5);
  h->PointerMove(Centre(button));
  h->Step(5);
  h->PointerUp();
  h->Step();
  Settle();
  EXPECT_FALSE(t.answered()) << "a press that slid onto " << t.name << " answered it";

  ASSERT_TRUE(t.button(button));
  h->Tap(Centre(button), 7);
  Settle();
  EXPECT_TRUE(t.answered());
  EXPECT_EQ(probe->heldFrames, 0);
}

TEST_P(StandInWindowTest, TheBackKeyClosesWhatAPlayerMayCloseAndReachesNothingBeneath) {
  const Target& t = GetParam();
  ASSERT_NO_FATAL_FAILURE(t.open(*this));
  h->PressKey(engine::KeyCode::Backspace);
  h->Step();
  Settle();
  engine::Rect button;
  if (t.backCloses) {
    EXPECT_TRUE(t.backAnswered()) << "the back key left " << t.name << " up";
  } else {
    EXPECT_TRUE(t.button(button)) << "the back key closed a window that only its buttons close";
    EXPECT_EQ(JavaVm::Instance().Dialogs().Count(), 1u);
  }
  // Whatever it did, the title beneath did not take the key: no quit dialog came over a closed
  // advert, and the title is still there.
  EXPECT_TRUE(gametest::Find<snowlark::TitleScene>() != nullptr);
  if (t.backCloses) {
    EXPECT_EQ(JavaVm::Instance().Dialogs().Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, StandInWindowTest, ::testing::ValuesIn(TARGETS), [](const auto& p) { return std::string(p.param.name); });

// A finger already on the game when a window comes up is the game's no more: it is let go for the
// game (no click there) and lands on nothing in the window, wherever it is lifted.
TEST_F(StandInTouchTest, AFingerDownWhenTheAdvertCameIsLetGoForTheGameAndIgnoredByTheAdvert) {
  snowlark::TitleView* title = gametest::Find<snowlark::TitleView>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(1);
  h->PointerDown(gametest::ScreenCenter(*title->_buttonStart));
  h->Step(3);
  ASSERT_GT(probe->heldFrames, 0) << "the game has the press";
  ads->ShowInterstitial();
  StepAndSettle(0.5);
  ASSERT_TRUE(Screen().interstitial);
  engine::Rect close;
  ASSERT_TRUE(AdsWindow::InterstitialCloseButton(close));
  const int heldBefore = probe->heldFrames;
  h->PointerMove(Centre(close));
  h->Step(4);
  h->PointerUp();
  h->Step();
  Settle();
  EXPECT_TRUE(Screen().interstitial) << "a press that began on the game closed the advert";
  EXPECT_EQ(probe->heldFrames, heldBefore) << "the game went on seeing the finger under the advert";
  h->StepSeconds(1);
  EXPECT_TRUE(gametest::Find<snowlark::TitleScene>() != nullptr) << "the let-go press clicked Start beneath";
  EXPECT_EQ(gametest::Find<snowlark::GameScene>(), nullptr);
}

// A press that began on a window stays the window's to its end, even when the window goes first:
// lifted over Start, it starts no run.
TEST_F(StandInTouchTest, APressThatBeganOnAnAdvertClosedUnderTheFingerReachesNothingBeneath) {
  snowlark::TitleView* title = gametest::Find<snowlark::TitleView>();
  ASSERT_NE(title, nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenInterstitial());
  probe->heldFrames = 0;
  h->PointerDown(gametest::ScreenCenter(*title->_buttonStart));
  h->Step(3);
  h->PressKey(engine::KeyCode::Backspace);  // the advert goes while the finger is down
  h->Step();
  Settle();
  ASSERT_FALSE(Screen().interstitial);
  h->Step(5);
  h->PointerUp();
  h->Step();
  h->StepSeconds(1);
  EXPECT_EQ(probe->heldFrames, 0);
  EXPECT_EQ(gametest::Find<snowlark::GameScene>(), nullptr) << "the advert's press clicked Start beneath";
}

}  // namespace
