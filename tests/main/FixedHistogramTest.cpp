#include "main/FixedHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using snowlark::FixedHistogram;

namespace {

// The nearest-rank percentile of the values themselves, for comparison.
double ExactPercentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))));
  return values[rank - 1];
}

TEST(FixedHistogramTest, PercentilesOfFrameTimesAreWithinATenthOfAMillisecond) {
  std::mt19937 random(7);
  // Mostly smooth frames, some hitches, a few long stalls: the shapes a session has.
  std::lognormal_distribution<double> smooth(std::log(4.0), 0.3);
  std::uniform_real_distribution<double> hitch(16.0, 60.0);
  for (std::size_t n : {1u, 2u, 3u, 99u, 100u, 101u, 5000u, 200000u}) {
    FixedHistogram histogram(0.05, 8000);
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
      const double v = i % 37 == 5 ? hitch(random) : smooth(random);
      values.push_back(v);
      histogram.Add(v);
    }
    for (double p : {0.5, 0.95, 0.99}) {
      SCOPED_TRACE(testing::Message() << n << " values, p" << p * 100);
      EXPECT_NEAR(histogram.Percentile(p), ExactPercentile(values, p), 0.1);
    }
    EXPECT_EQ(histogram.Count(), n);
  }
}

TEST(FixedHistogramTest, WholeNumbersAreKeptExactly) {
  FixedHistogram drawCalls(1.0, 4096);
  for (int v : {12, 12, 13, 40, 12, 13, 13, 13}) drawCalls.Add(v);
  EXPECT_EQ(drawCalls.Percentile(0.5), 13);
  EXPECT_EQ(drawCalls.Percentile(0.25), 12);
  EXPECT_EQ(drawCalls.Percentile(1.0), 40);
  EXPECT_DOUBLE_EQ(drawCalls.Mean(), 16.0);
}

TEST(FixedHistogramTest, ValuesPastTheLastBinReadAsTheLargestSeen) {
  FixedHistogram histogram(0.05, 100);  // up to 5 ms
  for (int i = 0; i < 90; ++i) histogram.Add(1.0);
  for (double v : {250.0, 900.0, 7.5, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0}) histogram.Add(v);
  EXPECT_NEAR(histogram.Percentile(0.5), 1.0, 1e-9);
  EXPECT_EQ(histogram.Percentile(0.99), 900.0);
  EXPECT_EQ(histogram.Max(), 900.0);
}

TEST(FixedHistogramTest, NothingAddedReadsZeroAndNonsenseIsNotCounted) {
  FixedHistogram histogram(0.05, 10);
  EXPECT_EQ(histogram.Percentile(0.5), 0);
  histogram.Add(std::nan(""));
  histogram.Add(INFINITY);
  EXPECT_EQ(histogram.Count(), 0u);
  histogram.Add(-3);  // a clock that stepped back counts as no time
  EXPECT_EQ(histogram.Percentile(0.5), 0);
}

// A value lands in the nearest bin: a figure read back is never more than half a bin from the
// value itself (a frame of 4.04 ms reads 4.05, one of 4.01 reads 4.00).
TEST(FixedHistogramTest, AValueReadsAsItsNearestBin) {
  struct Case {
    double value, reads;
  };
  const Case cases[] = {{4.01, 4.00}, {4.024, 4.00}, {4.026, 4.05}, {4.04, 4.05}, {0.02, 0.0}, {0.03, 0.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FixedHistogram histogram(0.05, 8000);
    histogram.Add(c.value);
    histogram.Add(100.0);  // a larger one, so the figure is the bin's, not the largest seen
    EXPECT_NEAR(histogram.Percentile(0.5), c.reads, 1e-9);
  }
}

}  // namespace
