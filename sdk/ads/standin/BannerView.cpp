/*
 * Gives the game a banner advert as a handle on state shared with the ad network. The constructor
 * creates the advert there and ensures the window that draws it; handlers are subscribed on the
 * shared state under this handle's owner id. Show and Hide only set a flag in that state and never
 * touch the window.
 */
#include "sdk/ads/BannerView.h"

#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"

namespace sdk::ads {

using standin::AdEventKind;
using standin::AdsNetwork;

// Only the medium rectangle becomes a Rectangle; every other size is created as a Banner.
BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : AdHandle(AdsNetwork::Instance().Create(size == AdSize::MediumRectangle() ? standin::AdKind::Rectangle : standin::AdKind::Banner, size)) {
  (void)adUnitId;  // the stand-in serves every unit alike
  (void)position;  // the only position is the bottom centre
  standin::AdsWindow::Ensure();
}

void BannerView::OnAdLoaded(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Loaded, std::move(handler)); }
void BannerView::OnAdFailedToLoad(AdEventHandler<AdFailedToLoadEventArgs> handler) {
  State()->Subscribe(OwnerId(), AdEventKind::FailedToLoad, std::move(handler));
}
void BannerView::OnAdOpening(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Opening, std::move(handler)); }
void BannerView::OnAdClosed(AdEventHandler<> handler) { State()->Subscribe(OwnerId(), AdEventKind::Closed, std::move(handler)); }
void BannerView::OnAdLeavingApplication(AdEventHandler<> handler) {
  State()->Subscribe(OwnerId(), AdEventKind::LeavingApplication, std::move(handler));
}

void BannerView::LoadAd(const AdRequest&) {
  // An empty handle makes this, Show, Hide and Destroy do nothing.
  if (*this) AdsNetwork::Instance().Load(SharedState());
}
void BannerView::Show() {
  if (*this) State()->shown = true;
}
void BannerView::Hide() {
  if (*this) State()->shown = false;
}
void BannerView::Destroy() {
  if (*this) State()->Destroy();
}

}  // namespace sdk::ads
