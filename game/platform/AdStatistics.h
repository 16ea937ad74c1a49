// What the ads facade did since the process started, for the program's report: loads issued and
// refused by kind, loads that failed, interstitials that came on screen. Written from the frame
// loop and from the ads network's thread, so every count is atomic.
#pragma once

#include <atomic>

namespace snowlark {

enum class AdKindCount { Banner, Rectangle, Interstitial, Rewarded, Count };

struct AdStatistics {
  static constexpr int KINDS = static_cast<int>(AdKindCount::Count);
  std::atomic<int> loadsIssued[KINDS] = {};
  std::atomic<int> loadsRefused[KINDS] = {};
  std::atomic<int> loadsFailed{0};
  std::atomic<int> interstitialsShown{0};

  static AdStatistics& Process();
  void Reset();
};

}  // namespace snowlark
