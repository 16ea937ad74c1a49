// Without DUMMY (no preset defines it) a log call and its arguments are gone; the same call in a
// file built with DUMMY (DebugLogDummyBuild.cpp) is made.
#include <gtest/gtest.h>

#include "game/debug/Debug.h"

namespace snowlark::testing {
int CallsInDummyBuild(int& evaluations);
}

namespace {

[[maybe_unused]] int Evaluate(int& evaluations) { return ++evaluations; }

TEST(DebugLogTest, CallsAndTheirArgumentsVanishWithoutDummy) {
  int evaluations = 0;
  DEBUG_LOG("score ", Evaluate(evaluations));
  DEBUG_LOG_WARNING(Evaluate(evaluations));
  DEBUG_LOG_ERROR("lost ", Evaluate(evaluations));
  DEBUG_ASSERT(Evaluate(evaluations) == 0, "never");
  DEBUG_DRAW_LINE(Evaluate(evaluations), Evaluate(evaluations));
  EXPECT_EQ(evaluations, 0);
}

TEST(DebugLogTest, ABuildWithDummyKeepsTheCalls) {
  int evaluations = 0;
  EXPECT_EQ(snowlark::testing::CallsInDummyBuild(evaluations), 5);
  EXPECT_EQ(evaluations, 5);
}

}  // namespace
