// The caller's callbacks for one rewarded video. They run on the ads network's thread.
#pragma once

#include <functional>

namespace snowlark {

class RewardBasedVideoCallback {
 public:
  std::function<void()> OnOpened;
  std::function<void()> OnClosed;
  std::function<void(double amount)> OnRewarded;
};

}  // namespace snowlark
