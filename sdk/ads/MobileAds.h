// The ads service as a whole.
#pragma once

#include <string>

namespace sdk::ads {

class MobileAds {
 public:
  // Initialises the ads service with the app's id. Nothing is read back.
  static void Initialize(const std::string& appId);
};

}  // namespace sdk::ads
