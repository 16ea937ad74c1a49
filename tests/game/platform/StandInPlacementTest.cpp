// The stand-ins' windows at their real size and place on dense, notched screens: banners their
// size in dp at the bottom of the safe area, where the game expects them (BannerPlace); every
// close button at least 44 dp and inside the safe area; the dialogs' buttons inside it too.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/input/KeyCode.h"
#include "game/platform/AdManager.h"
#include "game/platform/BannerPlace.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/android/standin/AlertDialogWindow.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/rating/standin/RatingWindow.h"
#include "tests/game/platform/PlatformFixture.h"

using engine::Rect;
using sdk::ads::standin::AdsWindow;

namespace {

// Width, height and safe area are in pixels, with y counted up from the bottom edge. On the first
// device the safe area starts 102 above the bottom and ends at 102 + 2289 = 2391, which leaves 141
// of the 2532 for the notch.
struct Device {
  int width, height;
  Rect safeArea;
  float dpi;
  const char* name;
};
// googletest finds this by argument-dependent lookup, so it must stay in Device's namespace.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }

// A phone at three pixels a dp with a notch and a home bar, one at 2.625, a landscape phone with
// its notch at the side, and a tablet at two.
const Device DEVICES[] = {
    {1170, 2532, {0, 102, 1170, 2289}, 480, "Notch1170x2532At3"},
    {1080, 2400, {0, 66, 1080, 2232}, 420, "Phone1080x2400At2625"},
    {2532, 1170, {141, 63, 2250, 1107}, 480, "SideNotch2532x1170At3"},
    {1536, 2048, {0, 40, 1536, 1968}, 320, "Tablet1536x2048At2"},
};

// Each edge may overshoot by half a pixel, since dp sizes rarely land on whole pixels. Against a
// right edge of 1170, an inner edge at 1170.5 passes and one at 1171 fails.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.XMax() <= outer.XMax() + 0.5f && inner.YMax() <= outer.YMax() + 0.5f;
}
std::string Show(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

class StandInPlacementTest : public gametest::PlatformFixture, public ::testing::WithParamInterface<Device> {
 protected:
  // Static because it runs to supply the base constructor's argument, before this object exists.
  // GetParam() is static too, and googletest sets it before it constructs the test.
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o = gametest::GameOptions();
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.safeArea = GetParam().safeArea;
    o.dpi = GetParam().dpi;
    return o;
  }
  StandInPlacementTest() : PlatformFixture(Options()) {}
  // A dp is one pixel at 160 dpi, so 480 gives 3, 420 gives 2.625 and 320 gives 2.
  float Dp() const { return GetParam().dpi / 160.0f; }
  const Rect& Safe() const { return GetParam().safeArea; }
  // Takes a fresh snapshot on every call, so ask again after stepping rather than keep an earlier
  // result.
  sdk::ads::standin::ScreenState Screen() {
    sdk::ads::standin::ScreenState state;
    Network().Snapshot(state);
    return state;
  }
  // The same query serves the interstitial, the rewarded video and the opened advert, so the
  // caller must have just the one it names on screen. The 44 dp minimum has no rounding allowance:
  // at 2.625 it is 115.5 pixels, and a button of 115 fails. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  void ExpectCloseButton(const char* what) {
    Rect close;
    ASSERT_TRUE(AdsWindow::InterstitialCloseButton(close)) << what;
    EXPECT_GE(close.width, 44 * Dp()) << what << " close button " << Show(close);
    EXPECT_GE(close.height, 44 * Dp()) << what << " close button " << Show(close);
    EXPECT_TRUE(Inside(close, Safe())) << what << " close button " << Show(close) << " outside the safe area " << Show(Safe());
  }
};

TEST_P(StandInPlacementTest, BannersAreTheirSizeInDpWhereTheGameKeepsTheirPlace) {
  h->Boot({"InitializeScene"});
  h->Step();
  // Each banner is destroyed and a frame stepped before the next is made, so the two sizes are
  // measured one at a time.
  for (const sdk::ads::AdSize size : {sdk::ads::AdSize::Banner(), sdk::ads::AdSize::MediumRectangle()}) {
    sdk::ads::BannerView banner("unit", size, sdk::ads::AdPosition::Bottom);
    banner.LoadAd(sdk::ads::AdRequest::Builder().Build());
    banner.Show();
    StepAndSettle(1);
    Rect drawn;
    ASSERT_TRUE(AdsWindow::BannerRect(size == sdk::ads::AdSize::MediumRectangle(), drawn)) << size.width;
    // The size may be a whole pixel off because dp can scale to fractions: 50 dp at 2.625 would be
    // 131.25 pixels.
    EXPECT_NEAR(drawn.width, static_cast<float>(size.width) * Dp(), 1.0f);
    EXPECT_NEAR(drawn.height, static_cast<float>(size.height) * Dp(), 1.0f);
    EXPECT_NEAR(drawn.y, Safe().y, 0.5f) << "not on the safe area's bottom edge (over the home bar?)";
    EXPECT_NEAR(drawn.x + drawn.width / 2, Safe().x + Safe().width / 2, 0.5f) << "not centred in the safe area";
    // The game works out the banner's place separately from the window that draws it, so the two
    // are held to each other within half a pixel.
    const Rect expected = snowlark::BannerPlace(size);
    EXPECT_NEAR(expected.x, drawn.x, 0.5f);
    EXPECT_NEAR(expected.y, drawn.y, 0.5f);
    EXPECT_NEAR(expected.width, drawn.width, 0.5f);
    EXPECT_NEAR(expected.height, drawn.height, 0.5f);
    banner.Destroy();
    h->Step();
  }
}

// The three adverts come up in turn, and each must be gone before the next is measured.
TEST_P(StandInPlacementTest, FullScreenAdvertsCoverTheScreenWithTheirCloseButtonInsideTheSafeArea) {
  h->Boot({"InitializeScene"});
  h->Step();
  snowlark::AdManager* ads = snowlark::AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(1);
  ads->ShowInterstitial();
  StepAndSettle(0.5);
  ASSERT_TRUE(Screen().interstitial);
  ExpectCloseButton("the interstitial's");
  // Backspace plays the back key. The check that follows makes sure the interstitial is gone, so
  // the next close button found is the video's.
  h->PressKey(engine::KeyCode::Backspace);
  StepAndSettle(0.2);
  ASSERT_FALSE(Screen().interstitial);

  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  StepAndSettle(1);
  ASSERT_TRUE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
  StepAndSettle(0.5);
  ASSERT_TRUE(Screen().rewarded);
  ExpectCloseButton("the rewarded video's");
  h->PressKey(engine::KeyCode::Backspace);
  StepAndSettle(0.2);

  sdk::ads::BannerView banner("unit", sdk::ads::AdSize::Banner(), sdk::ads::AdPosition::Bottom);
  banner.LoadAd(sdk::ads::AdRequest::Builder().Build());
  banner.Show();
  StepAndSettle(1);
  Rect drawn;
  ASSERT_TRUE(AdsWindow::BannerRect(false, drawn));
  // The opened advert can be reached only through a banner already drawn, so its rectangle is
  // asked for first and tapped at the centre.
  h->Tap({drawn.x + drawn.width / 2, drawn.y + drawn.height / 2}, 5);
  StepAndSettle(0.2);
  ASSERT_TRUE(Screen().openedBanner);
  ExpectCloseButton("the opened advert's");
  Rect link;
  ASSERT_TRUE(AdsWindow::AdvertiserLink(link));
  EXPECT_TRUE(Inside(link, Safe())) << Show(link);
  banner.Destroy();
}

TEST_P(StandInPlacementTest, TheDialogsButtonsLieInsideTheSafeArea) {
  h->Boot({"TitleScene"});
  // The back key is pressed only once the title is visible, as it is the title that answers it
  // with the quit dialog. Find may give null until then, hence the test before IsVisible.
  ASSERT_TRUE(StepUntil([] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 3));
  h->PressKey(engine::KeyCode::Backspace);
  h->Step();
  ASSERT_TRUE(sdk::android::standin::JavaVm::Instance().WaitUiThreadIdle());
  h->Step(2);
  for (int32_t which : {sdk::android::standin::BUTTON_POSITIVE, sdk::android::standin::BUTTON_NEGATIVE}) {
    Rect button;
    ASSERT_TRUE(sdk::android::standin::AlertDialogWindow::ButtonRect(which, button));
    EXPECT_TRUE(Inside(button, Safe())) << Show(button);
    EXPECT_GE(button.height, 44 * Dp()) << "a dialog button a finger can hardly hit: " << Show(button);
  }
  Rect no;
  ASSERT_TRUE(sdk::android::standin::AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_NEGATIVE, no));
  // Answering No takes the quit dialog away without quitting, which clears the screen for the
  // rating prompt.
  h->Tap({no.x + no.width / 2, no.y + no.height / 2}, 6);
  ASSERT_TRUE(sdk::android::standin::JavaVm::Instance().WaitUiThreadIdle());
  h->Step(2);

  // The prompt comes up only once enough events are counted, so the loop reaches that threshold
  // first.
  for (int i = 0; i < sdk::rating::standin::RatingStore::PROMPT_AFTER_EVENTS; ++i) sdk::rating::RatingPrompt::IncrementCustomEventCount();
  sdk::rating::RatingPrompt::ShowPromptIfConditionsMet("Rate my App", "Please rate it", "Rate it now", "Remind me later", "No, Thanks");
  h->Step(2);
  for (auto choice : {sdk::rating::standin::Choice::Rate, sdk::rating::standin::Choice::Postpone, sdk::rating::standin::Choice::Reject}) {
    Rect button;
    ASSERT_TRUE(sdk::rating::standin::RatingWindow::ButtonRect(choice, button));
    EXPECT_TRUE(Inside(button, Safe())) << Show(button);
    EXPECT_GE(button.height, 44 * Dp()) << "an answer a finger can hardly hit: " << Show(button);
  }
}

// The names become part of the test names, which allow no dots, so 2.625 is written 2625. Four
// devices and three tests make twelve cases.
INSTANTIATE_TEST_SUITE_P(Devices, StandInPlacementTest, ::testing::ValuesIn(DEVICES), [](const auto& p) { return std::string(p.param.name); });

}  // namespace
