// A banner: a strip of advert at a fixed place on the screen, shown over the game once it has
// loaded an ad, unless hidden.
#pragma once

#include <string>

#include "sdk/ads/AdHandle.h"
#include "sdk/ads/AdTypes.h"

namespace sdk::ads {

class BannerView : public AdHandle {
 public:
  BannerView() = default;  // no banner
  BannerView(const std::string& adUnitId, AdSize size, AdPosition position);

  void OnAdLoaded(AdEventHandler<> handler);
  void OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> handler);
  void OnAdOpening(AdEventHandler<> handler);
  void OnAdClosed(AdEventHandler<> handler);
  void OnAdLeavingApplication(AdEventHandler<> handler);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
};

}  // namespace sdk::ads
