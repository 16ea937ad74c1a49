/*
 * Gives the game a full-screen advert as a handle on state shared with the ad network. The
 * constructor creates it and ensures the window, handlers subscribe on the shared state, and
 * loading and showing are passed to the network.
 */
#include "sdk/ads/InterstitialAd.h"

#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"

namespace sdk::ads {

using standin::AdEventKind;
using standin::AdsNetwork;

// An interstitial covers the screen, so it is created with a default size.
InterstitialAd::InterstitialAd(const std::string& adUnitId) : AdHandle(AdsNetwork::Instance().Create(standin::AdKind::Interstitial, {})) {
  (void)adUnitId;  // the stand-in serves every unit alike
  standin::AdsWindow::Ensure();
}

void InterstitialAd::OnAdLoaded(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Loaded, std::move(handler)); }
void InterstitialAd::OnAdOpening(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Opening, std::move(handler)); }
void InterstitialAd::OnAdClosed(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Closed, std::move(handler)); }
void InterstitialAd::OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> handler) {
  State()->Subscribe(OwnerId(), AdEventKind::FailedToLoad, std::move(handler));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (*this) AdsNetwork::Instance().Load(SharedState());
}
void InterstitialAd::Show() {
  // The network gets the request and the window is not called here; an empty handle does nothing.
  if (*this) AdsNetwork::Instance().ShowFullScreen(SharedState());
}
void InterstitialAd::Destroy() {
  if (*this) State()->Destroy();
}

}  // namespace sdk::ads
