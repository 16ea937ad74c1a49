/*
 * Steps a headless engine three frames and expects its clock to have counted exactly three.
 */
#include <gtest/gtest.h>
#include "engine/platform/headless/Harness.h"
TEST(Smoke, Frame) { engine::testing::Harness h; h.Step(3); EXPECT_EQ(h.GetEngine().GetClock().FrameCount(), 3u); }
