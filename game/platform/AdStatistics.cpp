/*
 * Keeps one process-wide set of counts; Reset zeroes them one by one, not as a single step.
 */
#include "game/platform/AdStatistics.h"

namespace snowlark {

AdStatistics& AdStatistics::Process() {
  static AdStatistics statistics;
  return statistics;
}

void AdStatistics::Reset() {
  for (int i = 0; i < KINDS; ++i) {
    loadsIssued[i] = 0;
    loadsRefused[i] = 0;
  }
  loadsFailed = 0;
  interstitialsShown = 0;
}

}  // namespace snowlark
