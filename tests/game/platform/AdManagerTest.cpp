// The ads facade against the stand-in network, whose events really come on its own thread after
// a delay of their own: refused and accepted loads, banners shown before they load, the
// interstitial's mute and its one show, the rewarded video's status and callbacks, loads that
// never end, ids left out, and events that arrive before the call that caused them returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/RewardBasedVideoAd.h"
#include "game/platform/AdManager.h"
#include "game/services/SimpleSoundManager.h"
#include "sdk/ads/standin/AdState.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/common/StandInClock.h"
#include "sdk/common/StandInStage.h"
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
  // Taps the interstitial's close button as a player would: down for a few frames, then up.
  void TapClose() {
    engine::Rect close;
    ASSERT_TRUE(sdk::ads::standin::AdsWindow::InterstitialCloseButton(close));
    h->Tap({close.x + close.width / 2, close.y + close.height / 2}, 5);
  }
  AdManager* ads = nullptr;
};

// The events an advert raised, in order, as its handlers saw them on the network's thread.
class EventLog {
 public:
  std::vector<std::string> Events() {
    std::lock_guard lock(_mutex);
    return _events;
  }
  template <class Args = sdk::ads::EventArgs>
  sdk::ads::AdEventHandler<Args> Record(std::string name) {
    return [this, name](sdk::ads::AdObject&, const Args&) {
      std::lock_guard lock(_mutex);
      _events.push_back(sdk::ads::standin::AdsNetwork::Instance().OnNetworkThread() ? name : name + " (not on the network thread)");
    };
  }

 private:
  std::mutex _mutex;
  std::vector<std::string> _events;
};

using gametest::PointerProbe;

using Strings = std::vector<std::string>;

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
  StepAndSettle(Network().Settings().rewardedLength + 0.5);
  EXPECT_DOUBLE_EQ(amount.load(), 1.0);
  EXPECT_EQ(closed.load(), 0) << "a watched video stays up until the player closes it";
  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
  h->Step();
  EXPECT_EQ(closed.load(), 1);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Idle);
  // The video has been watched: nothing is loaded until the next load.
  EXPECT_FALSE(ads->ShowRewardBasedVideo(std::make_shared<snowlark::RewardBasedVideoCallback>()));
}

TEST_F(AdManagerTest, TappedBannerOpensItsAdvertOverTheGameAndSendsABannersEvents) {
  struct Case {
    const char* name;
    sdk::ads::AdSize size;
    bool leaveByLink;
    Strings expected;
  };
  const Case cases[] = {
      {"banner closed", sdk::ads::AdSize::Banner(), false, {"opening", "closed"}},
      {"rectangle to the advertiser", sdk::ads::AdSize::MediumRectangle(), true, {"opening", "left application", "closed"}},
  };
  auto* probe = engine::SceneObject::Create("Probe")->AddComponent<PointerProbe>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    sdk::ads::BannerView banner("unit", c.size, sdk::ads::AdPosition::Bottom);
    banner.OnAdOpening(log.Record("opening"));
    banner.OnAdClosed(log.Record("closed"));
    banner.OnAdLeavingApplication(log.Record("left application"));
    banner.LoadAd(sdk::ads::AdRequest::Builder().Build());
    StepAndSettle(1);
    const bool rectangle = c.size == sdk::ads::AdSize::MediumRectangle();
    engine::Rect rect;
    ASSERT_TRUE(sdk::ads::standin::AdsWindow::BannerRect(rectangle, rect));
    probe->heldFrames = 0;
    h->Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
    ASSERT_TRUE(Network().WaitIdle());
    h->Step();
    EXPECT_EQ(log.Events(), Strings{"opening"});
    EXPECT_TRUE(Screen().openedBanner);
    EXPECT_TRUE(sdk::StandInStage::Find()->HasModalWindow()) << "the opened advert takes the screen";
    EXPECT_EQ(probe->heldFrames, 0) << "the tap on the banner reached the game";

    // A tap elsewhere on the opened advert neither closes it nor reaches the game.
    h->Tap({5, 5});
    ASSERT_TRUE(Network().WaitIdle());
    EXPECT_TRUE(Screen().openedBanner);
    engine::Rect button;
    ASSERT_TRUE(c.leaveByLink ? sdk::ads::standin::AdsWindow::AdvertiserLink(button)
                              : sdk::ads::standin::AdsWindow::InterstitialCloseButton(button));
    h->Tap({button.x + button.width / 2, button.y + button.height / 2});
    ASSERT_TRUE(Network().WaitIdle());
    h->Step();
    EXPECT_EQ(log.Events(), c.expected);
    EXPECT_FALSE(Screen().openedBanner);
    EXPECT_EQ(probe->heldFrames, 0);
    banner.Destroy();
    h->Step();
  }
  EXPECT_EQ(Network().BannersOpened(), 2);
}

TEST_F(AdManagerTest, BannerPressLetGoOffItOpensNothingAndAHiddenBannerTakesNoTouch) {
  EventLog log;
  sdk::ads::BannerView banner("unit", sdk::ads::AdSize::Banner(), sdk::ads::AdPosition::Bottom);
  banner.OnAdOpening(log.Record("opening"));
  banner.LoadAd(sdk::ads::AdRequest::Builder().Build());
  StepAndSettle(1);
  engine::Rect rect;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::BannerRect(false, rect));
  const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  h->PointerDown(centre);
  h->Step();
  h->PointerMove({centre.x, centre.y + 400});  // slid off before letting go
  h->Step();
  h->PointerUp();
  h->Step();
  banner.Hide();
  h->Step();
  auto* probe = engine::SceneObject::Create("Probe")->AddComponent<PointerProbe>();
  h->PointerDown(centre);
  h->Step(2);
  EXPECT_EQ(probe->heldFrames, 2) << "with the banner hidden the game gets the touch";
  h->PointerUp();
  h->Step();
  ASSERT_TRUE(Network().WaitIdle());
  EXPECT_EQ(log.Events(), Strings{});
  EXPECT_EQ(Network().BannersOpened(), 0);
  banner.Destroy();
}

// A window smaller than the advert: as a real banner view does, it shows nothing there and
// the game beneath keeps every touch (on a 200 x 200 window a rectangle would cover it all).
class SmallWindowAdsTest : public gametest::PlatformFixture {
 protected:
  static engine::testing::HarnessOptions Small() {
    engine::testing::HarnessOptions options = gametest::GameOptions();
    options.width = options.height = 200;
    return options;
  }
  SmallWindowAdsTest() : PlatformFixture(Small()) {}
};

TEST_F(SmallWindowAdsTest, AnAdvertLargerThanTheScreenIsNotShownAndTakesNoTouch) {
  h->Boot({"InitializeScene"});
  h->Step();
  sdk::ads::BannerView rectangle("unit", sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::Bottom);
  rectangle.LoadAd(sdk::ads::AdRequest::Builder().Build());
  StepAndSettle(1);
  sdk::ads::standin::ScreenState screen;
  Network().Snapshot(screen);
  ASSERT_TRUE(screen.rectangle) << "loaded and not hidden";
  engine::Rect rect;
  EXPECT_FALSE(sdk::ads::standin::AdsWindow::BannerRect(true, rect));
  auto* probe = engine::SceneObject::Create("Probe")->AddComponent<PointerProbe>();
  h->PointerDown({100, 100});
  h->Step(2);
  h->PointerUp();
  h->Step();
  EXPECT_EQ(probe->heldFrames, 2);
  EXPECT_EQ(Network().BannersOpened(), 0);
  rectangle.Destroy();
}

TEST_F(AdManagerTest, RewardedVideoIsDrawnWithItsCountdownAndRewardsOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    double closeAfter;  // seconds of the video watched before the close button is tapped
    Strings expected;
  };
  const double length = Network().Settings().rewardedLength;
  const Case cases[] = {
      {"watched", length + 0.5, {"opened", "started", "rewarded", "completed", "closed"}},
      {"closed early", length * 0.4, {"opened", "started", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    sdk::ads::RewardBasedVideoAd video = sdk::ads::RewardBasedVideoAd::Instance();
    video.OnAdOpening(log.Record("opened"));
    video.OnAdStarted(log.Record("started"));
    video.OnAdRewarded(log.Record<sdk::ads::Reward>("rewarded"));
    video.OnAdCompleted(log.Record("completed"));
    video.OnAdClosed(log.Record("closed"));
    video.LoadAd(sdk::ads::AdRequest::Builder().Build(), "");
    StepAndSettle(1);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    StepAndSettle(0.5);
    ASSERT_TRUE(Screen().rewarded);
    EXPECT_TRUE(sdk::StandInStage::Find()->HasModalWindow());
    StepAndSettle(c.closeAfter - 0.5);
    EXPECT_TRUE(Screen().rewarded) << "the video closed by itself";
    TapClose();
    ASSERT_TRUE(Network().WaitIdle());
    h->Step();
    EXPECT_FALSE(Screen().rewarded);
    EXPECT_EQ(log.Events(), c.expected);
    EXPECT_FALSE(video.IsLoaded()) << "a shown video needs a new load";
  }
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

// Only an interstitial on screen mutes the game, and only its close unmutes it: a load that
// fails leaves the sound as it was, muted or not.
TEST_F(AdManagerTest, AFailedInterstitialLoadLeavesTheSoundAsItWas) {
  SetMode(FillMode::NoFill);
  snowlark::SimpleSoundVolume& volume = snowlark::SimpleSoundManager::Instance()->Volume();
  for (bool muted : {true, false}) {
    SCOPED_TRACE(muted);
    volume.SetMute(muted);
    ASSERT_TRUE(ads->LoadInterstitial());
    StepAndSettle(1);
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_EQ(Muted(), muted);
  }
  EXPECT_EQ(snowlark::AdStatistics::Process().loadsFailed.load(), 2);
  volume.SetMute(false);
}

// A rewarded video closed before its end gives no reward, not then and not later when its
// playing time would have run out.
TEST_F(AdManagerTest, ARewardedVideoClosedEarlyNeverRewardsEvenLater) {
  auto callback = std::make_shared<snowlark::RewardBasedVideoCallback>();
  std::atomic<int> rewarded{0}, closed{0};
  callback->OnOpened = [] {};
  callback->OnClosed = [&] { ++closed; };
  callback->OnRewarded = [&](double) { ++rewarded; };
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  StepAndSettle(1);
  ASSERT_TRUE(ads->ShowRewardBasedVideo(callback));
  StepAndSettle(Network().Settings().rewardedLength * 0.4);
  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
  StepAndSettle(Network().Settings().rewardedLength * 2);
  EXPECT_EQ(closed.load(), 1);
  EXPECT_EQ(rewarded.load(), 0);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Idle);
}

// A tapped banner opens its advert over the game, and it stays there when the game hides the
// banner beneath it (the run starting hides the title's banner) until the player closes it.
TEST_F(AdManagerTest, AnOpenedAdvertStaysWhenItsBannerIsHiddenBeneathIt) {
  ASSERT_TRUE(ads->LoadBanner());
  StepAndSettle(1);
  ads->ShowBanner();
  h->Step();
  engine::Rect rect;
  ASSERT_TRUE(sdk::ads::standin::AdsWindow::BannerRect(false, rect));
  h->Tap({rect.x + rect.width / 2, rect.y + rect.height / 2});
  ASSERT_TRUE(Network().WaitIdle());
  h->Step();
  ASSERT_TRUE(Screen().openedBanner);
  ads->HideBanner();
  h->Step(5);
  EXPECT_TRUE(Screen().openedBanner) << "the advert vanished with its banner";
  EXPECT_TRUE(sdk::StandInStage::Find()->HasModalWindow());
  EXPECT_FALSE(Screen().banner);
  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
  h->Step();
  EXPECT_FALSE(Screen().openedBanner);
  EXPECT_FALSE(sdk::StandInStage::Find()->HasModalWindow());
}

// The plugin may open the video before the facade's show call has returned (here it opens it
// inside that call): the callbacks handed to the show must be there for its opening already.
TEST_F(AdManagerTest, AVideoThatOpensBeforeTheShowCallReturnsStillReachesItsCallbacks) {
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  StepAndSettle(1);
  sdk::ads::standin::NetworkSettings settings = Network().Settings();
  settings.openDelay = 0;
  Network().Configure(settings);
  sdk::StandInClock::SetStepped(true);  // the opening runs inside Show, on this thread
  auto callback = std::make_shared<snowlark::RewardBasedVideoCallback>();
  int opened = 0;
  callback->OnOpened = [&] { ++opened; };
  callback->OnClosed = [] {};
  callback->OnRewarded = [](double) {};
  const bool shown = ads->ShowRewardBasedVideo(callback);
  const int openedInsideTheCall = opened;
  sdk::StandInClock::SetStepped(false);
  ASSERT_TRUE(shown);
  EXPECT_EQ(openedInsideTheCall, 1);
  EXPECT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Playing);
  h->Step();
  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
}

// A load issued while a video plays drops that video's callbacks: its close reaches nobody.
TEST_F(AdManagerTest, ALoadWhileAVideoPlaysDropsItsCallbacks) {
  auto callback = std::make_shared<snowlark::RewardBasedVideoCallback>();
  std::atomic<int> closed{0};
  callback->OnOpened = [] {};
  callback->OnClosed = [&] { ++closed; };
  callback->OnRewarded = [](double) {};
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  StepAndSettle(1);
  ASSERT_TRUE(ads->ShowRewardBasedVideo(callback));
  StepAndSettle(0.5);
  ASSERT_EQ(ads->GetRewardBasedVideoStatus(), RewardBasedVideoStatus::Playing);
  ASSERT_TRUE(ads->LoadRewardBasedVideo());
  TapClose();
  ASSERT_TRUE(Network().WaitIdle());
  h->Step();
  EXPECT_EQ(closed.load(), 0);
}

// The plugin raises the rewarded video's events on its own thread while the frame loop drops
// the facade's callbacks (each load does) and hands it new ones (a show): the handlers read the
// stored callback while it is replaced. Under the tsan preset any unguarded access is reported.
TEST_F(AdManagerTest, RewardedHandlersOnThePluginsThreadMeetCallbacksReplacedByTheFrameLoop) {
  std::shared_ptr<sdk::ads::standin::AdState> video = Network().SharedRewardedVideo();
  std::atomic<bool> stop{false};
  std::thread plugin([&] {
    while (!stop) {
      video->Raise(sdk::ads::standin::AdEventKind::Opening);
      video->RaiseRewarded(sdk::ads::Reward{"coins", 1.0});
      video->Raise(sdk::ads::standin::AdEventKind::Closed);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    ads->LoadRewardBasedVideo();
    if (i % 100 == 0) h->Step();
  }
  StepAndSettle(1);
  std::atomic<int> calls{0};
  auto callback = std::make_shared<snowlark::RewardBasedVideoCallback>();
  callback->OnOpened = [&] { ++calls; };
  callback->OnClosed = [&] { ++calls; };
  callback->OnRewarded = [&](double) { ++calls; };
  const bool shown = ads->ShowRewardBasedVideo(callback);
  for (int wait = 0; wait < 500 && calls.load() == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stop = true;
  plugin.join();
  ASSERT_TRUE(shown);
  EXPECT_GT(calls.load(), 0) << "the stored callbacks never reached the plugin's thread";
  ASSERT_TRUE(Network().WaitIdle());
}

}  // namespace
