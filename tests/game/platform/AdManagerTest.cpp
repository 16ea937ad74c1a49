// The ads facade against the stand-in network, whose events really come on its own thread after
// a delay of their own: refused and accepted loads, banners shown before they load, the
// interstitial's mute and its one show, the rewarded video's status and callbacks, loads that
// never end, ids left out, and events that arrive before the call that caused them returns.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Scene.h"
#include "game/platform/AdManager.h"
#include "game/services/SimpleSoundManager.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/common/StandInClock.h"
#include "tests/game/platform/PlatformFixture.h"

using sdk::ads::standin::FillMode;
using snowlark::AdManager;
using snowlark::RewardBasedVideoStatus;

namespace {

class AdManagerTest : public gametest::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    h->Boot({"InitializeScene"});
    h->Step();
    ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
  }
  bool Muted() { return snowlark::SimpleSoundManager::Instance()->Volume().Mute(); }
  sdk::ads::standin::ScreenState Screen() {
    sdk::ads::standin::ScreenState state;
    Network().Snapshot(state);
    return state;
  }
  // Taps the interstitial's close button as a player would.
  void TapClose() {
    engine::Rect close;
    ASSERT_TRUE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(close));
    h->Tap({close.x + close.width / 2, close.y + close.height / 2});
  }
  AdManager* ads = nullptr;
};

// One kind of ad behind the facade, so the three load-and-refuse cycles share one table.
struct Kind {
  const char* name;
  bool (*load)(AdManager&);
  const sdk::ads::AdHandle& (*current)(AdManager&);
};
const Kind KINDS[] = {
    {"banner", [](AdManager& a) { return a.LoadBanner(); }, [](AdManager& a) -> const sdk::ads::AdHandle& { return a.CurrentBanner(); }},
    {"rectangle", [](AdManager& a) { return a.LoadBannerRectangle(); }, [](AdManager& a) -> const sdk::ads::AdHandle& { return a.CurrentBannerRectangle(); }},
    {"interstitial", [](AdManager& a) { return a.LoadInterstitial(); }, [](AdManager& a) -> const sdk::ads::AdHandle& { return a.CurrentInterstitial(); }},
};

TEST_F(AdManagerTest, SecondLoadWhileThePluginIsStillLoadingIsRefusedAndMakesNoSecondObject) {
  SetMode(FillMode::Slow);
  for (const Kind& kind : KINDS) {
    SCOPED_TRACE(kind.name);
    EXPECT_TRUE(kind.load(*ads));
    const sdk::ads::AdHandle first = kind.current(*ads);
    h->StepSeconds(1);
    EXPECT_FALSE(kind.load(*ads));
    EXPECT_TRUE(kind.current(*ads).SameObject(first));
  }
  EXPECT_EQ(Network().LoadsIssued(), 3);
}

TEST_F(AdManagerTest, LoadedAdsRefuseFurtherLoadsUntilResetAndFailedOnesLoadAnewWithANewObject) {
  for (const Kind& kind : KINDS) {
    SCOPED_TRACE(kind.name);
    SetMode(FillMode::Fill);
    ASSERT_TRUE(kind.load(*ads));
    StepAndSettle(1);
    const sdk::ads::AdHandle loaded = kind.current(*ads);
    EXPECT_FALSE(kind.load(*ads));
    EXPECT_TRUE(kind.current(*ads).SameObject(loaded));
  }
  const sdk::ads::AdHandle bannerBefore = ads->CurrentBanner();
  ads->ResetBanner();
  EXPECT_TRUE(ads->LoadBanner());
  EXPECT_FALSE(ads->CurrentBanner().SameObject(bannerBefore));
  ads->ResetBannerRectangle();
  const sdk::ads::AdHandle rectangleBefore = ads->CurrentBannerRectangle();
  EXPECT_TRUE(ads->LoadBannerRectangle());
  EXPECT_FALSE(ads->CurrentBannerRectangle().SameObject(rectangleBefore));

  // A failed load leaves the kind loadable again, with a new object.
  SetMode(FillMode::NoFill);
  ads->ResetBanner();
  ASSERT_TRUE(ads->LoadBanner());
  const sdk::ads::AdHandle failed = ads->CurrentBanner();
  StepAndSettle(1);
  EXPECT_EQ(snowlark::AdStatistics::Process().loadsFailed.load(), 1);
  EXPECT_TRUE(ads->LoadBanner());
  EXPECT_FALSE(ads->CurrentBanner().SameObject(failed));
}

TEST_F(AdManagerTest, ShowAndHideBeforeAnyLoadDoNothing) {
  ads->ShowBanner();
  ads->HideBanner();
  ads->ShowBannerRectangle();
  ads->HideBannerRectangle();
  ads->ShowInterstitial();
  StepAndSettle(1);
  EXPECT_FALSE(ads->CurrentBanner());
  EXPECT_FALSE(ads->CurrentBannerRectangle());
  const auto screen = Screen();
  EXPECT_FALSE(screen.banner || screen.rectangle || screen.interstitial);
}

TEST_F(AdManagerTest, BannerShownWhileItsLoadIsPendingAppearsOnceLoadedAndHideTakesItAway) {
  ASSERT_TRUE(ads->LoadBanner());
  ads->ShowBanner();
  EXPECT_FALSE(Screen().banner);  // nothing to draw yet
  StepAndSettle(1);
  EXPECT_TRUE(Screen().banner);
  ads->HideBanner();
  EXPECT_FALSE(Screen().banner);
  // Loaded but never shown: the rectangle stays hidden.
  ASSERT_TRUE(ads->LoadBannerRectangle());
  StepAndSettle(1);
  EXPECT_FALSE(Screen().rectangle);
}

TEST_F(AdManagerTest, InterstitialStillLoadingCannotBeShown) {
  SetMode(FillMode::Slow);
  ASSERT_TRUE(ads->LoadInterstitial());
  h->StepSeconds(1);
  EXPECT_FALSE(ads->IsInterstitialLoaded());
  ads->ShowInterstitial();
  StepAndSettle(1);
  EXPECT_FALSE(Screen().interstitial);
  EXPECT_FALSE(Muted());
}

TEST_F(AdManagerTest, InterstitialMutesTheGameExactlyWhileOnScreenAndIsShownOnce) {
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(1);
  ASSERT_TRUE(ads->IsInterstitialLoaded());
  EXPECT_FALSE(Muted());
  ads->ShowInterstitial();
  StepAndSettle(0.5);
  ASSERT_TRUE(Screen().interstitial);
  EXPECT_TRUE(Muted());
  EXPECT_EQ(snowlark::AdStatistics::Process().interstitialsShown.load(), 1);
  EXPECT_TRUE(ads->IsInterstitialLoaded());  // until the closed event

  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
  h->Step();
  EXPECT_FALSE(Screen().interstitial);
  EXPECT_FALSE(Muted());
  EXPECT_FALSE(ads->IsInterstitialLoaded());
  // Shown once only: the same object does not come back.
  ads->ShowInterstitial();
  StepAndSettle(0.5);
  EXPECT_FALSE(Screen().interstitial);
  EXPECT_TRUE(ads->LoadInterstitial());
}

TEST_F(AdManagerTest, InterstitialClosedTwiceSendsOneClosedEvent) {
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(1);
  ads->ShowInterstitial();
  StepAndSettle(0.5);
  sdk::ads::standin::ScreenState screen = Screen();
  ASSERT_TRUE(screen.interstitial);
  Network().CloseFullScreen(screen.interstitial);
  Network().CloseFullScreen(screen.interstitial);
  ASSERT_TRUE(Network().WaitIdle());
  EXPECT_FALSE(Muted());
  // A second closed event would have undone this load's flags.
  ASSERT_TRUE(ads->LoadInterstitial());
  Network().CloseFullScreen(screen.interstitial);
  ASSERT_TRUE(Network().WaitIdle());
  EXPECT_FALSE(ads->LoadInterstitial());
}

TEST_F(AdManagerTest, LoadedInterstitialNeverShownSurvivesSceneChanges) {
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(1);
  engine::SceneManager::LoadScene("TitleScene", engine::LoadSceneMode::Single);
  h->StepSeconds(1);
  engine::SceneManager::LoadScene("TitleScene", engine::LoadSceneMode::Single);
  h->StepSeconds(1);
  EXPECT_EQ(AdManager::Instance(), ads);
  EXPECT_TRUE(ads->IsInterstitialLoaded());
  EXPECT_FALSE(ads->LoadInterstitial());
}

TEST_F(AdManagerTest, RewardedVideoStatusAndCallbacksFollowTheVideoOnTheNetworkThread) {
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Idle);
  EXPECT_FALSE(ads->IsTestMode());
  auto callback = std::make_shared<snowlark::RewardBasedVideoCallback>();
  std::atomic<int> opened{0}, closed{0};
  std::atomic<double> amount{0};
  std::atomic<RewardBasedVideoStatus> statusWhenOpened{RewardBasedVideoStatus::Idle};
  std::atomic<bool> onNetworkThread{true};
  callback->OnOpened = [&] {
    ++opened;
    statusWhenOpened = ads->GetRewardBasedVideoStatus();
    onNetworkThread = onNetworkThread && Network().OnNetworkThread();
  };
  callback->OnClosed = [&] { ++closed; };
  callback->OnRewarded = [&](double a) { amount = a; };

  EXPECT_FALSE(ads->ShowRewardBasedVideo(callback));  // nothing loaded
  ASSERT_TRUE(ads->LoadRewardBasedVideo());          // the shipped empty unit id is an id
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Loading);
  StepAndSettle(1);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::LoadSuccess);
  ASSERT_TRUE(ads->IsRewardBasedVideoLoaded());
  ASSERT_TRUE(ads->ShowRewardBasedVideo(callback));
  StepAndSettle(0.5);
  EXPECT_EQ(opened.load(), 1);
  EXPECT_EQ(statusWhenOpened.load(), RewardBasedVideoStatus::Playing);
  EXPECT_TRUE(onNetworkThread.load());
  StepAndSettle(2);
  EXPECT_DOUBLE_EQ(amount.load(), 1.0);
  EXPECT_EQ(closed.load(), 1);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Idle);
  // The video has been watched: nothing is loaded until the next load.
  EXPECT_FALSE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
}

TEST_F(AdManagerTest, RewardedVideoFailureShowsOnlyInTheStatus) {
  SetMode(FillMode::NoFill);
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  StepAndSettle(1);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::LoadFailure);
  EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
}

TEST_F(AdManagerTest, EventsThatArriveBeforeTheLoadCallReturnsAreKept) {
  sdk::ads::standin::NetworkSettings settings;
  settings.endLoadsBeforeReturn = true;
  Network().Configure(settings);
  // The loaded event has run on the network thread inside these calls; the flags were set
  // before the plugin was asked, so nothing after the request undoes it.
  ASSERT_TRUE(ads->LoadInterstitial());
  EXPECT_TRUE(ads->IsInterstitialLoaded());
  ASSERT_TRUE(ads->LoadBanner());
  EXPECT_FALSE(ads->LoadBanner());
  ads->ShowBanner();
  h->Step();
  EXPECT_TRUE(Screen().banner);

  settings.mode = FillMode::NoFill;
  Network().Configure(settings);
  ASSERT_TRUE(ads->LoadBannerRectangle());
  EXPECT_TRUE(ads->LoadBannerRectangle());  // the failure came first: loadable again at once
}

TEST_F(AdManagerTest, LoadThatNeverEndsRefusesEveryLaterLoadUntilReset) {
  SetMode(FillMode::Never);
  ASSERT_TRUE(ads->LoadBanner());
  ASSERT_TRUE(ads->LoadInterstitial());
  StepAndSettle(30);
  EXPECT_FALSE(ads->LoadBanner());
  EXPECT_FALSE(ads->LoadInterstitial());
  EXPECT_FALSE(ads->IsInterstitialLoaded());
  ads->ResetBanner();
  EXPECT_TRUE(ads->LoadBanner());
}

TEST_F(AdManagerTest, AbsentIdRefusesItsLoadsButAnEmptyIdPasses) {
  ads->_adIds.AdUnitBannerId.reset();
  ads->_adIds.AdUnitInterstitialId.reset();
  ads->_adIds.AdUnitRewardVideoId.reset();
  ads->_adIds.AdUnitBannerRectangleId = "";
  EXPECT_FALSE(ads->LoadBanner());
  EXPECT_FALSE(ads->CurrentBanner());
  EXPECT_FALSE(ads->LoadInterstitial());
  EXPECT_FALSE(ads->LoadRewardBasedVideo());
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Idle);
  EXPECT_TRUE(ads->LoadBannerRectangle());
  EXPECT_EQ(Network().LoadsIssued(), 1);
}

// No scene data: the facade made by hand, used before its start-up step has run.
TEST(AdManagerStartupTest, RewardedVideoIsSafeToAskBeforeStartUp) {
  gametest::ResetPlatformServices();
  {
    engine::testing::Harness h(gametest::GameOptions());
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"InitializeScene"});
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
    EXPECT_FALSE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
    EXPECT_FALSE(ads->LoadRewardBasedVideo());
  }
  gametest::ResetPlatformServices();
}

TEST(AdManagerStartupTest, EventsDueAfterTheFacadeIsGoneReachNobody) {
  gametest::ResetPlatformServices();
  sdk::ads::standin::NetworkSettings settings;
  settings.mode = FillMode::Slow;
  sdk::ads::standin::AdsNetwork::Instance().Configure(settings);
  {
    engine::testing::Harness h(gametest::GameOptions());
    snowlark::InstallGame(h.GetEngine());
    h.Boot({"InitializeScene"});
    h.Step();
    ASSERT_TRUE(AdManager::Instance()->LoadBanner());
    ASSERT_TRUE(AdManager::Instance()->LoadInterstitial());
  }
  // The loads end now, long after the facade and its engine went: nothing is called.
  sdk::StandInClock::Advance(60);
  EXPECT_TRUE(sdk::ads::standin::AdsNetwork::Instance().WaitIdle());
  EXPECT_EQ(sdk::ads::standin::AdsNetwork::Instance().Settings().mode, FillMode::Slow);
  gametest::ResetPlatformServices();
}

}  // namespace
