// The plugin's one shared rewarded video: a full-screen video that grants a reward when watched.
#pragma once

#include <string>

#include "sdk/ads/AdHandle.h"
#include "sdk/ads/AdTypes.h"

namespace sdk::ads {

class RewardBasedVideoAd : public AdHandle {
 public:
  RewardBasedVideoAd() = default;  // not obtained yet
  // A handle to the shared object; handlers subscribed through it go with the handle.
  static RewardBasedVideoAd Instance();

  void OnAdLoaded(AdEventHandler<> handler);
  void OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> handler);
  void OnAdOpening(AdEventHandler<> handler);
  void OnAdStarted(AdEventHandler<> handler);
  void OnAdClosed(AdEventHandler<> handler);
  void OnAdRewarded(AdEventHandler<Reward> handler);
  void OnAdLeavingApplication(AdEventHandler<> handler);
  void OnAdCompleted(AdEventHandler<> handler);

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  void Show();

 private:
  explicit RewardBasedVideoAd(std::shared_ptr<standin::AdState> state) : AdHandle(std::move(state)) {}
};

}  // namespace sdk::ads
