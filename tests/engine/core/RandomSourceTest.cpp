#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>

namespace {

TEST(RandomSourceTest, IntegerRangeIsHalfOpenAndSeedable) {
  engine::RandomSource r;
  r.Seed(7);
  bool seen[6] = {};
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    seen[v] = true;
  }
  EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  engine::RandomSource a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  int extreme = r.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(extreme, INT32_MAX);
}

TEST(RandomSourceTest, FloatRangeStaysInside) {
  engine::RandomSource r;
  r.Seed(3);
  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(0.1f, 0.15f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.15f);
  }
}

// A seed must give the same numbers on the desktop and in the browser, whose C++ libraries map
// a generator to a range differently: these values come from our own mappings over mt19937_64,
// worked out apart from the game's code, and must not change with a library or a compiler.
TEST(RandomSourceTest, SeededSequenceIsPinned) {
  engine::RandomSource r(20261224);
  const std::array<int, 6> millions = {705370, 481533, 510125, 481879, 28571, 982757};
  for (int expected : millions) EXPECT_EQ(r.Range(0, 1000000), expected);
  const std::array<int, 8> small = {-3, 3, 2, 3, -2, 2, 1, 3};
  for (int expected : small) EXPECT_EQ(r.Range(-3, 4), expected);
  const std::array<uint32_t, 4> unitBits = {0x3e50679c, 0x3dba9887, 0x3f05345c, 0x3f6b3c0f};
  for (uint32_t expected : unitBits) EXPECT_EQ(std::bit_cast<uint32_t>(r.Value()), expected);

  engine::RandomSource reseeded;
  reseeded.Seed(20261224);
  EXPECT_EQ(reseeded.Range(0, 1000000), millions[0]);
}

// A span of 3 * 2^30 is where a plain scale or a modulo favours some values over others by half
// as much again: by residue (the scale) or the lowest third (the modulo). Both must come out even.
TEST(RandomSourceTest, LargeSpanIsUnbiased) {
  engine::RandomSource r(5);
  constexpr int64_t SPAN = int64_t{3} << 30;
  constexpr int DRAWS = 30000;
  std::array<int, 3> byResidue{};
  int lowThird = 0;
  for (int i = 0; i < DRAWS; ++i) {
    const int64_t offset = static_cast<int64_t>(r.Range(INT_MIN, static_cast<int>(INT_MIN + SPAN))) - INT_MIN;
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, SPAN);
    ++byResidue[static_cast<std::size_t>(offset % 3)];
    if (offset < SPAN / 3) ++lowThird;
  }
  // A third each, give or take five standard deviations (~0.014); a biased mapping gives one half.
  for (int count : byResidue) EXPECT_NEAR(static_cast<double>(count) / DRAWS, 1.0 / 3, 0.014);
  EXPECT_NEAR(static_cast<double>(lowThird) / DRAWS, 1.0 / 3, 0.014);
}

TEST(RandomSourceTest, WholeIntRangeReachesBothHalves) {
  engine::RandomSource r(9);
  int negative = 0;
  for (int i = 0; i < 1000; ++i)
    if (r.Range(INT_MIN, INT_MAX) < 0) ++negative;
  EXPECT_GT(negative, 400);
  EXPECT_LT(negative, 600);
}

}  // namespace
