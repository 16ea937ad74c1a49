#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <limits>

using engine::tween::Ease;
using engine::tween::Evaluate;

namespace {

constexpr Ease EVERY_EASE[] = {Ease::Linear,  Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,
                               Ease::InOutCubic, Ease::OutBack, Ease::InBack,  Ease::OutSine,   Ease::InOutSine};

// A tween ends exactly on its end value and starts exactly on its start value, whatever the
// curve between: rounding in a curve's formula must not leave a value a hair short.
TEST(EaseTest, EveryEaseIsExactlyZeroAtOrBeforeTheStartAndOneAtOrAfterTheEnd) {
  const float inf = std::numeric_limits<float>::infinity();
  for (Ease ease : EVERY_EASE) {
    SCOPED_TRACE(static_cast<int>(ease));
    for (float t : {0.0f, -0.0f, -1e-7f, -0.5f, -inf}) EXPECT_EQ(Evaluate(ease, t), 0.0f) << t;
    for (float t : {1.0f, 1.0000001f, 1.5f, 1e9f, inf}) EXPECT_EQ(Evaluate(ease, t), 1.0f) << t;
  }
}

TEST(EaseTest, EveryEaseRunsFromNearZeroToNearOneInside) {
  for (Ease ease : EVERY_EASE) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 1e-2f);
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-4f), 1.0f, 1e-2f);
  }
}

}  // namespace
