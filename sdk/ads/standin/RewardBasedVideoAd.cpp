/*
 * Gives the game the rewarded video, of which the network keeps a single shared state. Handles
 * from Instance all refer to that state, so loading through one is seen by IsLoaded on another.
 * The used flag and the load phase together decide whether a video is ready.
 */
#include "sdk/ads/RewardBasedVideoAd.h"

#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"

namespace sdk::ads {

using standin::AdEventKind;
using standin::AdsNetwork;

// Returns a new handle by value on each call; the advert behind it stays the same.
RewardBasedVideoAd RewardBasedVideoAd::Instance() { return RewardBasedVideoAd(AdsNetwork::Instance().SharedRewardedVideo()); }

void RewardBasedVideoAd::OnAdLoaded(AdEventHandler<> h) { State()->Subscribe(OwnerId(), AdEventKind::Loaded, std::move(h)); }
void RewardBasedVideoAd::OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> h) {
  State()->Subscribe(OwnerId(), AdEventKind::FailedToLoad, std::move(h));
}
void RewardBasedVideoAd::OnAdOpening(AdEventHandler<> h) { State()->Subscribe(OwnerId(), AdEventKind::Opening, std::move(h)); }
void RewardBasedVideoAd::OnAdStarted(AdEventHandler<> h) { State()->Subscribe(OwnerId(), AdEventKind::Started, std::move(h)); }
void RewardBasedVideoAd::OnAdClosed(AdEventHandler<> h) { State()->Subscribe(OwnerId(), AdEventKind::Closed, std::move(h)); }
void RewardBasedVideoAd::OnAdRewarded(AdEventHandler<Reward> h) { State()->Subscribe(OwnerId(), AdEventKind::Rewarded, std::move(h)); }
void RewardBasedVideoAd::OnAdLeavingApplication(AdEventHandler<> h) {
  State()->Subscribe(OwnerId(), AdEventKind::LeavingApplication, std::move(h));
}
void RewardBasedVideoAd::OnAdCompleted(AdEventHandler<> h) { State()->Subscribe(OwnerId(), AdEventKind::Completed, std::move(h)); }

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  (void)adUnitId;  // the stand-in serves every unit alike, the empty one too
  if (!*this) return;
  // Cleared before loading, since IsLoaded stays false as long as the last video counts as used.
  State()->used = false;
  AdsNetwork::Instance().Load(SharedState());
}
// The handle is tested first, so an empty one answers false without its state being read.
bool RewardBasedVideoAd::IsLoaded() const { return *this && State()->phase == standin::LoadPhase::Loaded && !State()->used; }
void RewardBasedVideoAd::Show() {
  if (!*this) return;
  // Instance makes no window, unlike the constructors of the other adverts, so it has to be
  // ensured here.
  standin::AdsWindow::Ensure();  // the video is drawn over the game until the player closes it
  AdsNetwork::Instance().ShowFullScreen(SharedState());
}

}  // namespace sdk::ads
