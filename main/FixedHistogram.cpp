/*
 * Add sorts each value into a bin and keeps count, sum and maximum beside the bins; Percentile
 * walks the bins up to a rank and falls back on that maximum for the overflow.
 */
#include "FixedHistogram.h"

#include <algorithm>
#include <cmath>

namespace snowlark {

FixedHistogram::FixedHistogram(double binWidth, std::size_t bins) : _binWidth(binWidth), _bins(std::max<std::size_t>(bins, 1) + 1, 0) {}

void FixedHistogram::Add(double value) {
  if (!std::isfinite(value)) return;
  value = std::max(value, 0.0);
  const double bin = std::round(value / _binWidth);
  const std::size_t last = _bins.size() - 1;
  // Compared as a double before the cast, since a huge quotient would not fit std::size_t.
  ++_bins[bin < static_cast<double>(last) ? static_cast<std::size_t>(bin) : last];
  if (_count == 0 || value > _max) _max = value;
  ++_count;
  _sum += value;
}

double FixedHistogram::Percentile(double p) const {
  if (_count == 0) return 0;
  // The rank of the value asked for, 1-based: ceil(p * n), at least the first.
  const double exactRank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(_count));
  const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(exactRank));
  uint64_t seen = 0;
  const std::size_t last = _bins.size() - 1;
  for (std::size_t i = 0; i < last; ++i) {
    seen += _bins[i];
    // With width 1, a lone 0.6 lands in bin 1; the cap makes it read 0.6, not 1.
    if (seen >= rank) return std::min(static_cast<double>(i) * _binWidth, _max);
  }
  return _max;
}

}  // namespace snowlark
