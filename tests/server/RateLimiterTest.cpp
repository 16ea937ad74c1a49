// The per-client rate limit: a burst, then a steady rate, in a table that never grows past its
// slots however many clients come.
#include <gtest/gtest.h>

#include "server/api/RateLimiter.h"

namespace {

TEST(RateLimiter, AllowsABurstThenOneATickAndSaysWhenToComeBack) {
  server::RateLimiter limiter(0.5, 3);  // one every 2 s, 3 at once
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", 0));
  int retry = 0;
  EXPECT_FALSE(limiter.Allow("10.0.0.1", 0, &retry));
  EXPECT_EQ(retry, 2);
  EXPECT_TRUE(limiter.Allow("10.0.0.2", 0)) << "another client has its own bucket";
  EXPECT_FALSE(limiter.Allow("10.0.0.1", 1'999));
  EXPECT_TRUE(limiter.Allow("10.0.0.1", 2'000));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", 2'000));
  // A long rest fills the bucket only to its burst.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", 1'000'000));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", 1'000'000));
}

TEST(RateLimiter, AFloodOfAddressesKeepsTheTableAtItsSize) {
  server::RateLimiter limiter(1, 1, 64);
  for (int i = 0; i < 100'000; ++i) limiter.Allow("client-" + std::to_string(i), i);
  EXPECT_EQ(limiter.Tracked(), 64u);
  // The newest clients hold the slots; an old one starts afresh.
  EXPECT_FALSE(limiter.Allow("client-99999", 99'999));
  EXPECT_TRUE(limiter.Allow("client-0", 99'999));
}

TEST(RateLimiter, ARateOfZeroLetsEverythingThrough) {
  server::RateLimiter limiter(0, 1);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", 0));
  EXPECT_EQ(limiter.Tracked(), 0u);
}

}  // namespace
