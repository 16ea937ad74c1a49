/*
 * Loads and shows a banner, a rectangle banner, an interstitial and a rewarded video through the
 * ads SDK, and follows their events. The first three share one pattern: a pair of flags, loaded
 * and requesting, lets a new load through only when both are false, and the event handlers move
 * them on. The rewarded video instead has one handle, taken in Start, a status, and a caller's
 * callback kept under a mutex. Loads issued, refused and failed are counted in the process-wide
 * AdStatistics.
 */
#include "game/platform/AdManager.h"

#include "engine/BuildSettings.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "game/platform/AdStatistics.h"
#include "game/services/SimpleSoundManager.h"
#include "sdk/ads/MobileAds.h"

namespace snowlark {

namespace {
using sdk::ads::AdPosition;
using sdk::ads::AdRequest;
using sdk::ads::AdSize;

// A null setting becomes nullopt, which later makes the matching load refuse, or skips the SDK's
// initialization in the app id's case.
std::optional<std::string> Setting(const char* value) {
  if (!value) return std::nullopt;
  return std::string(value);
}

// The kind's enum value is the index, so each table needs an entry for every AdKindCount value
// passed here.
void Count(std::atomic<int>* table, AdKindCount kind) { ++table[static_cast<int>(kind)]; }
}  // namespace

// The values are matched to AdIds' members by position: reordering either side would hand one
// advert kind another's unit id.
AdManager::AdIds AdManager::AdIds::FromBuildSettings() {
  return {Setting(engine::build::AdMobAppId), Setting(engine::build::AdUnitBannerId), Setting(engine::build::AdUnitBannerRectangleId),
          Setting(engine::build::AdUnitRewardVideoId), Setting(engine::build::AdUnitInterstitialId)};
}

// --- creation and start-up ----------------------------------------------------------------

void AdManager::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
  // Looked up only here, so the sound manager must exist before this Awake for adverts to mute the
  // game.
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) _volume = &sound->Volume();
}

void AdManager::Start() {
  if (_adIds.AppId) sdk::ads::MobileAds::Initialize(*_adIds.AppId);
  // This handle serves every rewarded load, so its handlers are subscribed once; the other kinds
  // get a new object, and new subscriptions, on each load.
  _rewardBasedVideo = sdk::ads::RewardBasedVideoAd::Instance();
  _rewardBasedVideo.OnAdLoaded([this](Sender& s, const Args& a) { HandleRewardBasedVideoLoaded(s, a); });
  _rewardBasedVideo.OnAdFailedToLoad([this](Sender& s, const FailArgs& a) { HandleRewardBasedVideoFailedToLoad(s, a); });
  _rewardBasedVideo.OnAdOpening([this](Sender& s, const Args& a) { HandleRewardBasedVideoOpened(s, a); });
  _rewardBasedVideo.OnAdStarted([this](Sender& s, const Args& a) { HandleRewardBasedVideoStarted(s, a); });
  _rewardBasedVideo.OnAdClosed([this](Sender& s, const Args& a) { HandleRewardBasedVideoClosed(s, a); });
  _rewardBasedVideo.OnAdRewarded([this](Sender& s, const sdk::ads::Reward& r) { HandleRewardBasedVideoRewarded(s, r); });
  _rewardBasedVideo.OnAdLeavingApplication([this](Sender& s, const Args& a) { HandleRewardBasedVideoLeftApplication(s, a); });
  _rewardBasedVideo.OnAdCompleted([this](Sender& s, const Args& a) { HandleRewardBasedVideoCompleted(s, a); });
}

void AdManager::OnDestroy() {
  // Letting go of the handles unsubscribes every handler, after any running one has returned:
  // no event reaches this component once it is gone.
  _bannerView = {};
  _bannerRectangleView = {};
  _interstitial = {};
  _rewardBasedVideo = {};
  // Cleared last: a handler still running while the handles are released may yet call SetMute.
  _volume = nullptr;
}

// --- mocks ----------------------------------------------------------------------------------

void AdManager::SetBannerMock(bool enable) {
  if (_adBannerMock) _adBannerMock->SetActive(enable);
}
void AdManager::SetBannerRectangleMock(bool enable) {
  if (_adBannerRectangleMock) _adBannerRectangleMock->SetActive(enable);
}
bool AdManager::IsBannerMock() const { return _adBannerMock && _adBannerMock->ActiveSelf(); }
bool AdManager::IsBannerRectangleMock() const { return _adBannerRectangleMock && _adBannerRectangleMock->ActiveSelf(); }

// --- banners ----------------------------------------------------------------------------------

bool AdManager::LoadBanner() {
  // Refused without an id, while a request is running, or once a banner is loaded. After a success
  // the flags are loaded = true, requesting = false, so a second call returns false until
  // ResetBanner; after a failure both are false and a retry goes through.
  if (!_adIds.AdUnitBannerId || _bannerViewLoaded || _bannerViewRequesting) {
    Count(AdStatistics::Process().loadsRefused, AdKindCount::Banner);
    return false;
  }
  _bannerView = sdk::ads::BannerView(*_adIds.AdUnitBannerId, AdSize::Banner(), AdPosition::Bottom);
  _bannerViewLoaded = false;
  // Set before LoadAd, as are the subscriptions below: an event raised during that call would
  // otherwise be missed, or its cleared flag overwritten with true, and every later load refused.
  _bannerViewRequesting = true;
  _bannerView.OnAdLoaded([this](Sender& s, const Args& a) { HandleOnAdBannerLoaded(s, a); });
  _bannerView.OnAdFailedToLoad([this](Sender& s, const FailArgs& a) { HandleOnAdBannerFailedToLoad(s, a); });
  _bannerView.OnAdOpening([this](Sender& s, const Args& a) { HandleOnAdBannerOpening(s, a); });
  _bannerView.OnAdClosed([this](Sender& s, const Args& a) { HandleOnAdBannerClosed(s, a); });
  _bannerView.OnAdLeavingApplication([this](Sender& s, const Args& a) { HandleOnAdBannerLeavingApplication(s, a); });
  Count(AdStatistics::Process().loadsIssued, AdKindCount::Banner);
  _bannerView.LoadAd(AdRequest::Builder().Build());
  // A banner shows itself once loaded; it stays hidden until ShowBanner.
  _bannerView.Hide();
  return true;
}

// Clears the flags only. The present view stays as it is, shown or hidden, until the next
// LoadBanner replaces it.
void AdManager::ResetBanner() {
  _bannerViewLoaded = false;
  _bannerViewRequesting = false;
}

void AdManager::ShowBanner() {
  // Tests that a view was created, not that its advert has arrived, so the wish to show is passed
  // on during loading too.
  if (_bannerView) _bannerView.Show();
}

void AdManager::HideBanner() {
  if (_bannerView) _bannerView.Hide();
}

// Takes the same steps as LoadBanner with its own view and flags, so the two banners load, show
// and reset independently.
bool AdManager::LoadBannerRectangle() {
  if (!_adIds.AdUnitBannerRectangleId || _bannerRectangleViewLoaded || _bannerRectangleViewRequesting) {
    Count(AdStatistics::Process().loadsRefused, AdKindCount::Rectangle);
    return false;
  }
  _bannerRectangleView = sdk::ads::BannerView(*_adIds.AdUnitBannerRectangleId, AdSize::MediumRectangle(), AdPosition::Bottom);
  _bannerRectangleViewLoaded = false;
  _bannerRectangleViewRequesting = true;
  _bannerRectangleView.OnAdLoaded([this](Sender& s, const Args& a) { HandleOnAdBannerRectangleLoaded(s, a); });
  _bannerRectangleView.OnAdFailedToLoad([this](Sender& s, const FailArgs& a) { HandleOnAdBannerRectangleFailedToLoad(s, a); });
  _bannerRectangleView.OnAdOpening([this](Sender& s, const Args& a) { HandleOnAdBannerRectangleOpening(s, a); });
  _bannerRectangleView.OnAdClosed([this](Sender& s, const Args& a) { HandleOnAdBannerRectangleClosed(s, a); });
  _bannerRectangleView.OnAdLeavingApplication([this](Sender& s, const Args& a) { HandleOnAdBannerRectangleLeavingApplication(s, a); });
  Count(AdStatistics::Process().loadsIssued, AdKindCount::Rectangle);
  _bannerRectangleView.LoadAd(AdRequest::Builder().Build());
  _bannerRectangleView.Hide();
  return true;
}

void AdManager::ResetBannerRectangle() {
  _bannerRectangleViewLoaded = false;
  _bannerRectangleViewRequesting = false;
}

void AdManager::ShowBannerRectangle() {
  if (_bannerRectangleView) _bannerRectangleView.Show();
}

void AdManager::HideBannerRectangle() {
  if (_bannerRectangleView) _bannerRectangleView.Hide();
}

void AdManager::HandleOnAdBannerLoaded(Sender&, const Args&) {
  _bannerViewLoaded = true;
  _bannerViewRequesting = false;
}

void AdManager::HandleOnAdBannerFailedToLoad(Sender&, const FailArgs&) {
  // Failures share one counter for all advert kinds, unlike issued and refused loads, which are
  // counted by kind.
  ++AdStatistics::Process().loadsFailed;
  _bannerViewLoaded = false;
  _bannerViewRequesting = false;
}

void AdManager::HandleOnAdBannerRectangleLoaded(Sender&, const Args&) {
  _bannerRectangleViewLoaded = true;
  _bannerRectangleViewRequesting = false;
}

void AdManager::HandleOnAdBannerRectangleFailedToLoad(Sender&, const FailArgs&) {
  ++AdStatistics::Process().loadsFailed;
  _bannerRectangleViewLoaded = false;
  _bannerRectangleViewRequesting = false;
}

// --- interstitial -----------------------------------------------------------------------------

bool AdManager::LoadInterstitial() {
  // The loaded flag stays true while the interstitial is on screen, so the next one can be
  // requested only after it closes or its load fails.
  if (!_adIds.AdUnitInterstitialId || _interstitialLoaded || _interstitialRequesting) {
    Count(AdStatistics::Process().loadsRefused, AdKindCount::Interstitial);
    return false;
  }
  _interstitial = sdk::ads::InterstitialAd(*_adIds.AdUnitInterstitialId);
  _interstitialLoaded = false;
  _interstitialRequesting = true;
  _interstitial.OnAdLoaded([this](Sender& s, const Args& a) { HandleInterstitialLoaded(s, a); });
  _interstitial.OnAdOpening([this](Sender& s, const Args& a) { HandleInterstitialOpend(s, a); });
  _interstitial.OnAdClosed([this](Sender& s, const Args& a) { HandleInterstitialClosed(s, a); });
  _interstitial.OnAdFailedToLoad([this](Sender& s, const FailArgs& a) { HandleInterstitialFailedToLoad(s, a); });
  Count(AdStatistics::Process().loadsIssued, AdKindCount::Interstitial);
  _interstitial.LoadAd(AdRequest::Builder().Build());
  return true;
}

void AdManager::ShowInterstitial() {
  // Without a loaded interstitial the call does nothing and the caller is not told.
  if (_interstitialLoaded) _interstitial.Show();
}

void AdManager::HandleInterstitialLoaded(Sender&, const Args&) {
  _interstitialLoaded = true;
  _interstitialRequesting = false;
}

void AdManager::HandleInterstitialOpend(Sender&, const Args&) {
  // Counted when the advert opens, not when Show is called. The mute set here is lifted in
  // HandleInterstitialClosed.
  ++AdStatistics::Process().interstitialsShown;
  SetMute(true);
}

// The handlers destroy the object that raised the event, which is the current interstitial:
// the frame loop replaces that only once both flags have gone false, after this.
void AdManager::HandleInterstitialClosed(Sender& sender, const Args&) {
  sender.Destroy();
  _interstitialLoaded = false;
  _interstitialRequesting = false;
  SetMute(false);
}

// Clearing both flags permits a new request. The sound is left alone, as muting happens only on
// opening.
void AdManager::HandleInterstitialFailedToLoad(Sender& sender, const FailArgs&) {
  ++AdStatistics::Process().loadsFailed;
  sender.Destroy();
  _interstitialLoaded = false;
  _interstitialRequesting = false;
}

void AdManager::SetMute(bool mute) {
  // The pointer is read once into a local, so OnDestroy setting it to null cannot fall between the
  // test and the call.
  if (SimpleSoundVolume* volume = _volume.load()) volume->SetMute(mute);
}

// --- rewarded video ----------------------------------------------------------------------------

bool AdManager::LoadRewardBasedVideo() {
  // Unlike the other kinds, a video already loaded or loading does not cause a refusal here.
  if (!_adIds.AdUnitRewardVideoId || !_rewardBasedVideo) {
    Count(AdStatistics::Process().loadsRefused, AdKindCount::Rewarded);
    return false;
  }
  {
    // Drops the previous show's callback. The block ends the lock before LoadAd, because handlers
    // take the same mutex in StoredCallback.
    std::lock_guard lock(_callbackMutex);
    _rewardBasedVideoCallback.reset();
  }
  // Set before the request, so that a result arriving during LoadAd is not overwritten with
  // Loading.
  _rewardBasedVideoStatus = RewardBasedVideoStatus::Loading;
  Count(AdStatistics::Process().loadsIssued, AdKindCount::Rewarded);
  _rewardBasedVideo.LoadAd(AdRequest::Builder().Build(), *_adIds.AdUnitRewardVideoId);
  return true;
}

// Returns true when the show was requested, which does not mean a reward was earned: that arrives
// through OnRewarded. On false the given callback is not stored.
bool AdManager::ShowRewardBasedVideo(std::shared_ptr<RewardBasedVideoCallback> callback) {
  if (!_rewardBasedVideo || !_rewardBasedVideo.IsLoaded()) return false;
  {
    // Stored before Show, so that the opening event already finds it.
    std::lock_guard lock(_callbackMutex);
    _rewardBasedVideoCallback = std::move(callback);
  }
  _rewardBasedVideo.Show();
  return true;
}

bool AdManager::IsRewardBasedVideoLoaded() const { return _rewardBasedVideo && _rewardBasedVideo.IsLoaded(); }

// Hands out a shared copy, so handlers invoke the callback outside the lock. It may therefore
// start a new load itself, and stays alive when that load resets the stored pointer.
std::shared_ptr<RewardBasedVideoCallback> AdManager::StoredCallback() const {
  std::lock_guard lock(_callbackMutex);
  return _rewardBasedVideoCallback;
}

void AdManager::HandleRewardBasedVideoLoaded(Sender&, const Args&) { _rewardBasedVideoStatus = RewardBasedVideoStatus::LoadSuccess; }

void AdManager::HandleRewardBasedVideoFailedToLoad(Sender&, const FailArgs&) {
  ++AdStatistics::Process().loadsFailed;
  _rewardBasedVideoStatus = RewardBasedVideoStatus::LoadFailure;
}

void AdManager::HandleRewardBasedVideoOpened(Sender&, const Args&) {
  _rewardBasedVideoStatus = RewardBasedVideoStatus::Playing;
  if (auto callback = StoredCallback(); callback && callback->OnOpened) callback->OnOpened();
}

void AdManager::HandleRewardBasedVideoClosed(Sender&, const Args&) {
  // Idle is set before the callback runs: if OnClosed starts the next load, its Loading status is
  // kept.
  _rewardBasedVideoStatus = RewardBasedVideoStatus::Idle;
  if (auto callback = StoredCallback(); callback && callback->OnClosed) callback->OnClosed();
}

// Passes on the amount alone and leaves the status as it is.
void AdManager::HandleRewardBasedVideoRewarded(Sender&, const sdk::ads::Reward& reward) {
  if (auto callback = StoredCallback(); callback && callback->OnRewarded) callback->OnRewarded(reward.Amount);
}

}  // namespace snowlark
