// A full-screen advert: loaded first, then shown once over the whole screen until the player
// closes it.
#pragma once

#include <string>

#include "sdk/ads/AdHandle.h"
#include "sdk/ads/AdTypes.h"

namespace sdk::ads {

class InterstitialAd : public AdHandle {
 public:
  InterstitialAd() = default;  // no interstitial
  explicit InterstitialAd(const std::string& adUnitId);

  void OnAdLoaded(AdEventHandler<> handler);
  void OnAdOpening(AdEventHandler<> handler);
  void OnAdClosed(AdEventHandler<> handler);
  void OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> handler);

  void LoadAd(const AdRequest& request);
  void Show();
  void Destroy();
};

}  // namespace sdk::ads
