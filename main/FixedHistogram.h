// A histogram of fixed size for the report's per-frame figures (frame times, draw calls): a
// session of any length keeps the same few kilobytes, and its percentiles are exact to half a
// bin. Values are rounded to the nearest bin, so whole numbers with a bin width of 1 are kept
// exactly. Values past the last bin are counted in one overflow bin that reads as the largest
// value seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace snowlark {

class FixedHistogram {
 public:
  // Bins 0, binWidth, 2*binWidth ... (bins - 1) * binWidth; the memory is taken here, once.
  FixedHistogram(double binWidth, std::size_t bins);

  void Add(double value);

  uint64_t Count() const { return _count; }
  double Mean() const { return _count ? _sum / static_cast<double>(_count) : 0; }
  double Max() const { return _max; }
  // The nearest-rank percentile (p in 0..1; 0.5 is the median): the smallest recorded value
  // (to half a bin) that at least p of all values are at or below. 0 when nothing was added.
  double Percentile(double p) const;

 private:
  double _binWidth;
  std::vector<uint64_t> _bins;  // the last one is the overflow bin
  uint64_t _count = 0;
  double _sum = 0;
  double _max = 0;
};

}  // namespace snowlark
