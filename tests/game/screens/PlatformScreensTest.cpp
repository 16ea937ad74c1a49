// The stand-ins' windows drawn by the GL ES renderer offscreen, on a 16:9 and a 20:9 phone at one
// pixel a dp, and on a phone at three with a notch and a home bar: the
// title's banner, the quit dialog in Japanese, the rating prompt (English and Japanese), the
// pause menu and the result with the medium rectangle, an interstitial, the advert a tapped
// banner opens and the rewarded video with its countdown. Each is written as a picture and
// checked where it must be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/platform/AdManager.h"
#include "game/platform/AdStatistics.h"
#include "game/platform/AndroidEscape.h"
#include "game/platform/RewardBasedVideoCallback.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/android/standin/AlertDialogWindow.h"
#include "sdk/android/standin/JavaVm.h"
#include "sdk/common/StandInStage.h"
#include "sdk/common/StandInUi.h"
#include "sdk/leaderboard/standin/LeaderboardStore.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/rating/standin/RatingStore.h"
#include "sdk/rating/standin/RatingWindow.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"
#include "tests/game/screens/ScreenPixels.h"

namespace {

using engine::Rect;
using gltest::Rgb;

struct PhoneScreen {
  int width;
  int height;
  const char* name;
  Rect safeArea{};  // empty: the whole screen
  float dpi = 160;
};
// The third phone has three pixels to a dp (480 / 160). Its safe area starts 102 pixels up and
// ends at 102 + 2289 = 2391, which leaves 141 pixels at the top of the 2532.
const PhoneScreen PHONES[] = {{750, 1334, "Phone750x1334"},
                              {1080, 2340, "Phone1080x2340"},
                              {1170, 2532, "Notch1170x2532At3", {0, 102, 1170, 2289}, 480}};

// These services live for the whole process, so without a reset one test's loaded adverts, counted
// results or open dialogs would carry over into the next. It runs both before a start and in the
// teardown.
void ResetServices() {
  sdk::ads::standin::AdsNetwork::Instance().Reset();
  sdk::android::standin::JavaVm::Instance().Reset();
  sdk::leaderboard::standin::LeaderboardStore::Instance().Reset();
  sdk::rating::standin::RatingStore::Instance().Reset();
  snowlark::AdStatistics::Process().Reset();
  snowlark::AndroidEscape::ResetForNewProcess();
}

class PlatformScreensTest : public ::testing::TestWithParam<PhoneScreen> {
 protected:
  // The game state is reset while the engine still exists, and the engine goes before the platform
  // it holds a reference to. After a skipped start there is no engine, and only the services are
  // reset.
  void TearDown() override {
    if (_engine) {
      engine::Time::SetTimeScale(1);
      snowlark::GameEnv::Reset();
    }
    _engine.reset();
    _platform.reset();
    ResetServices();
  }

  // Leaves `_engine` null when the platform can't be created. A skip ends only this function, so
  // each test has to check `_engine` itself before going on.
  void Start(engine::SystemLanguage language, const std::vector<std::string>& scenes) {
    ResetServices();
    engine::sdl::SdlPlatformOptions options = sdltest::Offscreen(GetParam().width, GetParam().height, _temp.Path());
    options.language = language;
    // An empty safe area leaves the platform's default in place.
    if (GetParam().safeArea.width > 0) options.safeArea = GetParam().safeArea;
    options.dpi = GetParam().dpi;
    SDLTEST_CREATE_OR_SKIP(platform, options);
    _platform = std::move(platform);
    _engine = std::make_unique<engine::Engine>(*_platform);
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(*_engine);
    // The hook is set before booting, so input is already scripted when the first scenes run.
    _engine->SetInputHook([this](engine::InputState& in) { Drive(in); });
    _engine->Boot(scenes);
  }
  // Called by the engine for input. The release is handled before the press, so a back press lasts
  // one frame: down in this call, up in the next. A tap counts down from 2: at 2 the pointer is
  // down, at 1 it is up, and at 0 the pointer is left as it was.
  void Drive(engine::InputState& in) {
    if (_releaseBack) in.ReleaseKey(engine::KeyCode::Backspace);
    _releaseBack = false;
    if (_pressBack) {
      in.PressKey(engine::KeyCode::Backspace);
      _pressBack = false;
      _releaseBack = true;
    }
    if (_tapFrames > 0) {
      in.SetPointer(_tapFrames == 2, _tapAt);
      --_tapFrames;
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->Frame();
  }
  // The limit is a number of frames, not wall-clock time: 2 seconds means at most 120 frames,
  // however slowly they are drawn. The condition is tested before each frame, so nothing is drawn
  // if it already holds, and once more after the last.
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      _engine->Frame();
    }
    return done();
  }
  // Runs both frames of the tap, so the pointer is up again on return.
  void Tap(Rect r) {
    _tapAt = screentest::Centre(r);
    _tapFrames = 2;
    Frames(2);
  }
  // The first frame presses the key, then the Java UI thread gets to finish what that started, and
  // the next two frames release the key and let the result show. A failed wait only leaves this
  // helper, so callers still check for the window they expect.
  void Back() {
    _pressBack = true;
    Frames(1);
    ASSERT_TRUE(sdk::android::standin::JavaVm::Instance().WaitUiThreadIdle());
    Frames(2);
  }
  // The picture is of the frame drawn here, so each shot also moves the game on by one frame. A
  // missing or unreadable file fails the test without stopping it.
  gltest::Image Shoot(const std::string& name) {
    const std::string path = gltest::OutputPath(_temp.Path(), std::string(GetParam().name) + "-" + name + ".png");
    _platform->RequestScreenshot(path);
    _engine->Frame();
    gltest::Image image;
    EXPECT_TRUE(_platform->LastScreenshotWritten()) << path;
    EXPECT_TRUE(image.Load(path)) << path;
    return image;
  }
  // A title still under a fade doesn't count. After a tap on an advert this also tells whether the
  // title reacted, as a started run would fade or hide it.
  bool TitleShown() {
    snowlark::TitleView* title = engine::FindFirstObjectByType<snowlark::TitleView>();
    return title && title->IsVisible() && !snowlark::FadeManager::Instance()->IsProgress();
  }
  // A strip along the bottom edge of the safe area, `heightDp` high, centred, `widthDp` wide, in
  // pixels at the screen's density.
  Rect BottomBand(float widthDp, float heightDp) const {
    // Screen y grows upwards, so the band starts at the safe area's lower edge. For 320 x 50 dp on
    // the notched phone: 960 x 150 pixels at x = 585 - 480 = 105, y = 102. On the 750 pixel phone:
    // 320 x 50 at x = 215, y = 0.
    const float perDp = GetParam().dpi / 160.0f;
    const Rect safe = GetParam().safeArea.width > 0 ? GetParam().safeArea
                                                    : Rect{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    return {safe.x + safe.width * 0.5f - widthDp * perDp * 0.5f, safe.y, widthDp * perDp, heightDp * perDp};
  }
  // The banner's own ground (pale yellow), away from its captions: its right end.
  double BannerGround(const gltest::Image& image, float widthDp, float heightDp) const {
    const Rect band = BottomBand(widthDp, heightDp);
    // For a 320 x 50 band on the 750 pixel phone this samples x from 477.4 to 515.8 and y from 6
    // to 21. The size passed in must be that of the advert shown, or the sample lands elsewhere.
    return screentest::ShareNear(image, {band.x + band.width * 0.82f, band.y + 6, band.width * 0.12f, band.height * 0.3f}, Rgb{255, 247, 204}, 12);
  }

  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlPlatform> _platform;
  std::unique_ptr<engine::Engine> _engine;
  engine::Vector2 _tapAt{};
  int _tapFrames = 0;
  bool _pressBack = false;
  bool _releaseBack = false;
};

TEST_P(PlatformScreensTest, BannersDialogsPromptAndInterstitialAreDrawnWhereAPlayerSeesThem) {
  // Three results already counted: the title offers the rating prompt.
  Start(engine::SystemLanguage::English, {"TitleScene"});
  if (!_engine) return;  // skipped
  // Counted after the start, because starting resets the rating store and the game state.
  for (int i = 0; i < 3; ++i) {
    snowlark::GameEnv::ClearGame(100, false);
    sdk::rating::RatingPrompt::IncrementCustomEventCount();
  }
  ASSERT_TRUE(FramesUntil([&] { return TitleShown(); }, 3));
  ASSERT_TRUE(FramesUntil([] { return sdk::rating::standin::RatingStore::Instance().PromptShowing(); }, 2));
  Frames(30);
  const gltest::Image prompt = Shoot("rating-prompt-en");
  Rect later;
  ASSERT_TRUE(sdk::rating::standin::RatingWindow::ButtonRect(sdk::rating::standin::Choice::Postpone, later));
  EXPECT_GT(screentest::ShareNear(prompt, screentest::Middle(later, 0.9f), Rgb{237, 237, 237}, 8), 0.5) << "the later button";
  Tap(later);
  Frames(20);

  const gltest::Image title = Shoot("title-banner");
  EXPECT_GT(BannerGround(title, 320, 50), 0.8) << "the banner at the bottom centre, 320 x 50 dp";
  const Rect band = BottomBand(320, 50);
  EXPECT_LT(screentest::ShareNear(title, {band.x + band.width * 0.82f, band.YMax() + 6, band.width * 0.12f, 20}, Rgb{255, 247, 204}, 12), 0.1)
      << "nothing of it above its 50 dp";
  // Only the notched phone gets here; it samples the 100 pixels from the screen's bottom edge to
  // just under the safe area.
  if (GetParam().safeArea.y > 0) {
    EXPECT_LT(screentest::ShareNear(title, {band.x + band.width * 0.82f, 0, band.width * 0.12f, GetParam().safeArea.y - 2}, Rgb{255, 247, 204}, 12), 0.1)
        << "the banner over the home bar";
  }

  // A tap on the banner opens its advert over the title, and the title does not see the tap.
  Rect banner;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::BannerRect(false, banner));
  Tap(banner);
  // Lets the network finish its pending work before the frames that should show the advert.
  ASSERT_TRUE(sdk::ads::standin::AdsNetwork::Instance().WaitIdle());
  Frames(2);
  const gltest::Image opened = Shoot("banner-opened");
  // A patch at the left edge, 5% up the screen, is clear of the centred banner: on the 750 pixel
  // phone it ends at x = 30 while the banner starts at 215. It turns dark only if the advert
  // reaches the screen's edge.
  EXPECT_GT(screentest::ShareNear(opened, {0, static_cast<float>(GetParam().height) * 0.05f, 30, 30}, Rgb{26, 26, 31}, 6), 0.9)
      << "the opened advert covers the game";
  EXPECT_TRUE(TitleShown()) << "the tap went through to the title";
  Rect closeOpened;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(closeOpened));
  Tap(closeOpened);
  ASSERT_TRUE(sdk::ads::standin::AdsNetwork::Instance().WaitIdle());
  Frames(2);
  // A modal window left open here would stand between the next steps and the title.
  EXPECT_FALSE(sdk::StandInStage::Find()->HasModalWindow());
  EXPECT_TRUE(TitleShown());

  Back();
  ASSERT_TRUE(sdk::android::standin::AlertDialogWindow::Showing());
  Frames(10);
  const gltest::Image dialog = Shoot("quit-dialog-ja");
  Rect yes, no;
  ASSERT_TRUE(sdk::android::standin::AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_POSITIVE, yes));
  ASSERT_TRUE(sdk::android::standin::AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_NEGATIVE, no));
  EXPECT_LT(no.x, yes.x) << "いいえ left of はい";
  EXPECT_GT(screentest::ShareNear(dialog, {yes.x, yes.y + yes.height + 30, yes.width, 20}, Rgb{250, 250, 250}, 6), 0.8) << "the card";
  // Dimming takes the banner's ground out of the tolerance around pale yellow, so a low share
  // means the dialog lies on top of it.
  EXPECT_LT(BannerGround(dialog, 320, 50), 0.1) << "the banner drawn over the dialog's dimmed screen";
  Tap(no);
  ASSERT_TRUE(sdk::android::standin::JavaVm::Instance().WaitUiThreadIdle());
  Frames(3);
  EXPECT_FALSE(sdk::android::standin::AlertDialogWindow::Showing());

  // A run: paused, then ended quickly, with the rectangle below the menus.
  Tap(engine::FindFirstObjectByType<snowlark::TitleView>()->_buttonStart->GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect());
  ASSERT_TRUE(FramesUntil([] { return engine::FindFirstObjectByType<snowlark::GameScene>() != nullptr; }, 3));
  snowlark::GameScene* run = engine::FindFirstObjectByType<snowlark::GameScene>();
  ASSERT_TRUE(FramesUntil([&] { return run->_controlView->IsVisible(); }, 5));
  // Pausing and resuming call the handlers directly, since this test is about the adverts and not
  // the buttons' positions.
  run->OnButtonClickPause();
  Frames(30);
  const gltest::Image pause = Shoot("pause-rectangle");
  EXPECT_GT(BannerGround(pause, 300, 250), 0.8) << "the medium rectangle at the bottom centre, 300 x 250 dp";
  run->_pauseView->_buttonBack->OnClick().Invoke();
  Frames(5);
  EXPECT_LT(BannerGround(Shoot("run"), 300, 250), 0.1) << "no advert over the run";
  snowlark::GameEnv::SetScrollSpeed(15);  // the next snowman in the right lane comes at once
  // No finger is down, so the runner keeps to the right lane until a snowman ends the run.
  ASSERT_TRUE(FramesUntil([&] { return run->_resultView->IsVisible(); }, 20));
  Frames(40);
  const gltest::Image result = Shoot("result-rectangle");
  EXPECT_GT(BannerGround(result, 300, 250), 0.8) << "the medium rectangle under the result";

  ASSERT_TRUE(snowlark::AdManager::Instance()->IsInterstitialLoaded());
  snowlark::AdManager::Instance()->ShowInterstitial();
  // The close button has a rectangle only once the advert is open; the value itself is thrown away
  // here and read again for the tap.
  ASSERT_TRUE(FramesUntil([] {
    engine::Rect close;
    return sdk::ads::standin::AdsWindow::InterstitialCloseButton(close);
  }, 2));
  Frames(2);
  const gltest::Image interstitial = Shoot("interstitial");
  EXPECT_GT(screentest::ShareNear(interstitial, {0, static_cast<float>(GetParam().height) * 0.05f, 30, 30}, Rgb{26, 26, 31}, 6), 0.9)
      << "the advert covers the whole screen";
  Rect closeInterstitial;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(closeInterstitial));
  Tap(closeInterstitial);

  // The rewarded video: full screen, counting down to its reward. Quick to load and open, as
  // every frame here is drawn in full.
  sdk::ads::standin::NetworkSettings quick = sdk::ads::standin::AdsNetwork::Instance().Settings();
  // One frame at 60 a second for each delay. The other settings are kept from the copy, and it
  // must be configured before the load below to affect it.
  quick.fillDelay = quick.openDelay = 1.0 / 60.0;
  sdk::ads::standin::AdsNetwork::Instance().Configure(quick);
  snowlark::AdManager* ads = snowlark::AdManager::Instance();
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  ASSERT_TRUE(FramesUntil([&] { return ads->IsRewardBasedVideoLoaded(); }, 3));
  ASSERT_TRUE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
  // Polls a snapshot of the network's state until it holds a rewarded video.
  ASSERT_TRUE(FramesUntil([] {
    sdk::ads::standin::ScreenState screen;
    sdk::ads::standin::AdsNetwork::Instance().Snapshot(screen);
    return screen.rewarded != nullptr;
  }, 2));
  Frames(2);
  const gltest::Image video = Shoot("rewarded-video");
  EXPECT_GT(screentest::ShareNear(video, {0, static_cast<float>(GetParam().height) * 0.05f, 30, 30}, Rgb{26, 26, 31}, 6), 0.9)
      << "the video covers the whole screen";
  // Each lookup passes a null on, so the single check on the label covers the whole path. The
  // names must match the window's object tree.
  engine::Transform* window = sdk::StandInStage::Find()->CanvasRoot().Find("AdRewardedVideo");
  engine::Transform* content = window ? window->Find("Content") : nullptr;
  engine::Transform* card = content ? content->Find("Card") : nullptr;
  engine::Transform* label = card ? card->Find("Countdown") : nullptr;
  ASSERT_NE(label, nullptr);
  const engine::ui::Text* countdown = label->GetSceneObject().GetComponent<engine::ui::Text>();
  ASSERT_NE(countdown, nullptr);
  // Read only a few frames after the video opened, while the count is still at its start; many
  // more frames before this line would let it move on.
  EXPECT_EQ(countdown->GetText(), "Reward in 5 s");
}

TEST_P(PlatformScreensTest, RatingPromptInJapanese) {
  Start(engine::SystemLanguage::Japanese, {"TitleScene"});
  if (!_engine) return;  // skipped
  for (int i = 0; i < 3; ++i) {
    snowlark::GameEnv::ClearGame(100, false);
    sdk::rating::RatingPrompt::IncrementCustomEventCount();
  }
  // Waits for the prompt alone, so the four seconds also cover the title's opening.
  ASSERT_TRUE(FramesUntil([] { return sdk::rating::standin::RatingStore::Instance().PromptShowing(); }, 4));
  Frames(20);
  const gltest::Image prompt = Shoot("rating-prompt-ja");
  EXPECT_TRUE(screentest::HasContent(prompt));
  // The picture is only checked for having content, so the language is proved by the text the
  // store reports.
  EXPECT_EQ(sdk::rating::standin::RatingStore::Instance().ShowingTexts().rateButton, "評価する");
}

// Becomes part of the test's name, where GoogleTest accepts only letters, digits and underscores
// and needs each name to be unique.
std::string PhoneName(const ::testing::TestParamInfo<PhoneScreen>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Phones, PlatformScreensTest, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
