/*
 * Checks that the time limit for bot runs is 600 seconds a run, exactly, up to the largest run
 * count allowed.
 */
#include "main/BotTimeLimit.h"

#include <gtest/gtest.h>

#include "game/app/ProgramOptions.h"

namespace {

TEST(BotTimeLimitTest, TenMinutesOfGameTimeARunForAnyRunCountTheFlagsAllow) {
  EXPECT_EQ(snowlark::BotTimeLimit(1), 600.0);
  EXPECT_EQ(snowlark::BotTimeLimit(59653), 600.0 * 59653);  // past the frames an int could count
  EXPECT_EQ(snowlark::BotTimeLimit(snowlark::ProgramOptions::MAX_RUNS), 600.0 * snowlark::ProgramOptions::MAX_RUNS);
}

}  // namespace
