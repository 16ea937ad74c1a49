#include "sdk/ads/MobileAds.h"

#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"

namespace sdk::ads {

void MobileAds::Initialize(const std::string& appId) {
  (void)appId;  // the stand-in needs no account
  standin::AdsNetwork::Instance().Initialize();
  standin::AdsWindow::Ensure();
}

}  // namespace sdk::ads
