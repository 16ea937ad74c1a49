/*
 * Plays the part of an ads server with timed tasks: loading, showing, closing and tapping change
 * an ad's atomic flags, and the events follow from tasks posted to one worker. An ad has to be
 * Loaded before ShowFullScreen or OpenBanner will act on it. Tasks hold weak pointers and check
 * again when they run, so an ad released or destroyed meanwhile raises nothing. Snapshot reads the
 * same flags to tell the frame loop what to draw; _mutex guards the settings, the list of live ads
 * and the shared video.
 */
#include "sdk/ads/standin/AdsNetwork.h"

#include <algorithm>

#include "sdk/common/StandInClock.h"

namespace sdk::ads::standin {

bool ParseFillMode(const std::string& text, FillMode& out) {
  if (text == "fill") out = FillMode::Fill;
  else if (text == "nofill") out = FillMode::NoFill;
  else if (text == "slow") out = FillMode::Slow;
  else if (text == "never") out = FillMode::Never;
  else return false;
  return true;
}

AdsNetwork& AdsNetwork::Instance() {
  static AdsNetwork network;
  return network;
}

void AdsNetwork::Configure(const NetworkSettings& settings) {
  std::lock_guard lock(_mutex);
  _settings = settings;
}

NetworkSettings AdsNetwork::Settings() const {
  std::lock_guard lock(_mutex);
  return _settings;
}

void AdsNetwork::Reset() {
  // Done before _mutex is taken: a handler running on the worker may need that lock, for instance
  // to load again, which reads Settings.
  _worker.Clear();
  std::lock_guard lock(_mutex);
  _settings = {};
  _live.clear();
  _rewardedVideo.reset();
  _initialized = false;
  _loadsIssued = 0;
  _fullScreenShown = 0;
  _bannersOpened = 0;
}

void AdsNetwork::Initialize() { _initialized = true; }

std::shared_ptr<AdState> AdsNetwork::Create(AdKind kind, AdSize size) {
  auto ad = std::make_shared<AdState>(kind, size);
  // A real banner shows itself as soon as it has an ad, unless it was hidden.
  if (kind == AdKind::Banner || kind == AdKind::Rectangle) ad->shown = true;
  std::lock_guard lock(_mutex);
  // The list holds weak pointers, so it keeps no ad alive; dead entries are swept out here, at
  // each new ad.
  std::erase_if(_live, [](const std::weak_ptr<AdState>& w) { return w.expired(); });
  _live.push_back(ad);
  return ad;
}

std::shared_ptr<AdState> AdsNetwork::SharedRewardedVideo() {
  std::lock_guard lock(_mutex);
  if (!_rewardedVideo) _rewardedVideo = std::make_shared<AdState>(AdKind::RewardedVideo, AdSize{0, 0});
  return _rewardedVideo;
}

void AdsNetwork::Load(const std::shared_ptr<AdState>& ad) {
  const NetworkSettings settings = Settings();
  // Set before the task is posted, because the task gives up on an ad that is not Loading.
  ad->phase = LoadPhase::Loading;
  ++_loadsIssued;
  if (settings.mode == FillMode::Never) return;  // a load that never ends
  const bool fills = settings.mode != FillMode::NoFill;
  // With the default settings a Slow load ends after 6.0 seconds, a Fill or NoFill one after 0.4.
  const double delay = settings.endLoadsBeforeReturn ? 0.0 : settings.mode == FillMode::Slow ? settings.slowDelay : settings.fillDelay;
  std::weak_ptr<AdState> weak = ad;
  _worker.Post(delay, [weak, fills] {
    std::shared_ptr<AdState> target = weak.lock();
    // Of two overlapping loads, the first to end moves the phase on from Loading, so the second
    // raises nothing.
    if (!target || target->Destroyed() || target->phase != LoadPhase::Loading) return;
    if (fills) {
      target->phase = LoadPhase::Loaded;
      target->Raise(AdEventKind::Loaded);
    } else {
      target->phase = LoadPhase::Failed;
      target->RaiseFailed("No fill");
    }
  });
  if (settings.endLoadsBeforeReturn) _worker.WaitIdle();
}

void AdsNetwork::ShowFullScreen(const std::shared_ptr<AdState>& ad) {
  // The used flag is tested last, so a show that comes before the ad is loaded does not spend its
  // single showing.
  if (ad->Destroyed() || ad->phase != LoadPhase::Loaded || ad->used.exchange(true)) return;
  const NetworkSettings settings = Settings();
  std::weak_ptr<AdState> weak = ad;
  _worker.Post(settings.openDelay, [this, weak] {
    std::shared_ptr<AdState> target = weak.lock();
    if (!target || target->Destroyed()) return;
    target->rewardGiven = false;
    target->playStart = StandInClock::Now();
    target->shown = true;
    ++_fullScreenShown;
    target->Raise(AdEventKind::Opening);
    if (target->Kind() == AdKind::RewardedVideo) target->Raise(AdEventKind::Started);
  });
  if (ad->Kind() == AdKind::RewardedVideo) {
    // Played to its end, the video rewards; it stays up, as a real one does, until closed.
    _worker.Post(settings.openDelay + settings.rewardedLength, [weak] {
      std::shared_ptr<AdState> target = weak.lock();
      // By default this runs 5.15 seconds after the show. A video closed at 3 seconds has shown
      // false by then and gives no reward; the exchange keeps it to one reward a showing.
      if (!target || target->Destroyed() || !target->shown || target->rewardGiven.exchange(true)) return;
      target->RaiseRewarded(Reward{"coins", 1.0});
      target->Raise(AdEventKind::Completed);
    });
  }
}

void AdsNetwork::CloseFullScreen(const std::shared_ptr<AdState>& ad) {
  if (!ad || !ad->shown.exchange(false)) return;
  if (ad->Kind() == AdKind::RewardedVideo) {
    // Watched or not, this video is over: the next showing needs a new load.
    ad->phase = LoadPhase::None;
    // The rewarded video is one shared object and has to be showable again; an interstitial keeps
    // used set, so it is shown once.
    ad->used = false;
    ad->playStart = -1.0;
  }
  std::weak_ptr<AdState> weak = ad;
  _worker.Post(0, [weak] {
    std::shared_ptr<AdState> target = weak.lock();
    if (target && !target->Destroyed()) target->Raise(AdEventKind::Closed);
  });
}

void AdsNetwork::OpenBanner(const std::shared_ptr<AdState>& ad) {
  if (!ad || ad->Destroyed() || !ad->shown || ad->phase != LoadPhase::Loaded) return;
  if (ad->Kind() != AdKind::Banner && ad->Kind() != AdKind::Rectangle) return;
  if (ad->opened.exchange(true)) return;
  ++_bannersOpened;
  std::weak_ptr<AdState> weak = ad;
  _worker.Post(0, [weak] {
    std::shared_ptr<AdState> target = weak.lock();
    if (target && !target->Destroyed()) target->Raise(AdEventKind::Opening);
  });
}

void AdsNetwork::CloseBanner(const std::shared_ptr<AdState>& ad, bool leftApplication) {
  if (!ad || !ad->opened.exchange(false)) return;
  std::weak_ptr<AdState> weak = ad;
  _worker.Post(0, [weak, leftApplication] {
    std::shared_ptr<AdState> target = weak.lock();
    if (!target || target->Destroyed()) return;
    if (leftApplication) target->Raise(AdEventKind::LeavingApplication);
    target->Raise(AdEventKind::Closed);
  });
}

void AdsNetwork::Snapshot(ScreenState& out) {
  out.banner = out.rectangle = false;
  out.bannerAd.reset();
  out.rectangleAd.reset();
  out.openedBanner.reset();
  out.interstitial.reset();
  out.rewarded.reset();
  std::lock_guard lock(_mutex);
  for (const std::weak_ptr<AdState>& weak : _live) {
    std::shared_ptr<AdState> ad = weak.lock();
    if (!ad || ad->Destroyed()) continue;
    if (ad->opened) out.openedBanner = ad;  // open even if the banner was hidden meanwhile
    if (!ad->shown) continue;
    const bool loaded = ad->phase == LoadPhase::Loaded;
    switch (ad->Kind()) {
      case AdKind::Banner:
        // Banners count as shown from their creation, so the phase decides; one that is loading
        // again is left out until it has loaded.
        if (loaded) out.bannerAd = ad;
        break;
      case AdKind::Rectangle:
        if (loaded) out.rectangleAd = ad;
        break;
      case AdKind::Interstitial: out.interstitial = ad; break;
      case AdKind::RewardedVideo: break;
    }
  }
  out.banner = out.bannerAd != nullptr;
  out.rectangle = out.rectangleAd != nullptr;
  // SharedRewardedVideo does not add its ad to _live, so it is looked at separately.
  if (_rewardedVideo && _rewardedVideo->shown && !_rewardedVideo->Destroyed()) out.rewarded = _rewardedVideo;
}

}  // namespace sdk::ads::standin
