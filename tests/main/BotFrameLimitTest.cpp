/*
 * Checks that the frame limit for bot runs is 36000 a run, ten minutes at 60 frames a second, and
 * stays exact beyond 32 bits.
 */
#include "main/BotFrameLimit.h"

#include <gtest/gtest.h>

#include "game/app/ProgramOptions.h"

namespace {

TEST(BotFrameLimitTest, TenMinutesARunWithoutWrappingForAnyRunCountTheFlagsAllow) {
  EXPECT_EQ(snowlark::BotFrameLimit(1), 36000);
  // The first run count to pass 2147483647: 36000 times 59653 is 2147508000.
  EXPECT_EQ(snowlark::BotFrameLimit(59653), int64_t{36000} * 59653);  // past the int range
  EXPECT_EQ(snowlark::BotFrameLimit(snowlark::ProgramOptions::MAX_RUNS), int64_t{36000} * snowlark::ProgramOptions::MAX_RUNS);
  EXPECT_GT(snowlark::BotFrameLimit(snowlark::ProgramOptions::MAX_RUNS), 0);
}

}  // namespace
