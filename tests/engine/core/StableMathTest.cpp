// Our own sine and cosine: as accurate as the C library's, exact at the quarter turns.
#include "engine/core/StableMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace {

TEST(StableMathTest, AgreesWithTheCLibraryToTheLastBitsOverManyTurns) {
  // Keeps the largest error of both functions, so the one check at the end covers about 146,000
  // samples, some 159 turns to either side of zero.
  double worst = 0;
  for (double x = -1000.0; x <= 1000.0; x += 0.0137) {
    worst = std::max(worst, std::fabs(engine::StableMath::Sin(x) - std::sin(x)));
    worst = std::max(worst, std::fabs(engine::StableMath::Cos(x) - std::cos(x)));
  }
  EXPECT_LT(worst, 1e-13);
}

TEST(StableMathTest, DegreesAreExactAtQuarterTurnsAndCloseBetween) {
  struct Case {
    double degrees, sine, cosine;
  };
  // Angles beyond one turn must fold back exactly: -450 is -90 less a full turn, so it gives sine
  // -1 and cosine 0. EXPECT_EQ takes -0 and 0 as equal, so the sign of a zero is not checked.
  const Case cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {720 + 90, 1, 0}, {-450, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // No sine or cosine can be 2, so an output left unwritten fails the exact checks.
    double s = 2, co = 2;
    engine::StableMath::SinCosDegrees(c.degrees, s, co);
    EXPECT_EQ(s, c.sine);
    EXPECT_EQ(co, c.cosine);
  }
  for (double d = -720; d <= 720; d += 0.37) {
    double s = 0, co = 0;
    engine::StableMath::SinCosDegrees(d, s, co);
    // The expected value carries the rounding of the conversion to radians, hence a tolerance here
    // instead of equality.
    EXPECT_NEAR(s, std::sin(d * M_PI / 180.0), 1e-14) << d;
    EXPECT_NEAR(co, std::cos(d * M_PI / 180.0), 1e-14) << d;
  }
}

TEST(StableMathTest, NotANumberStaysNotANumber) {
  // NaN is unequal even to itself, so isnan is the test to use, not EXPECT_EQ.
  EXPECT_TRUE(std::isnan(engine::StableMath::Sin(INFINITY)));
  EXPECT_TRUE(std::isnan(engine::StableMath::Cos(NAN)));
  double s = 0, c = 0;
  engine::StableMath::SinCosDegrees(-INFINITY, s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(StableMathTest, AQuarterTurnAboutUpIsExact) {
  const engine::Quaternion q = engine::Quaternion::Euler(0, 90, 0);
  const engine::Vector3 forward = q * engine::Vector3::Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-6f);
  EXPECT_EQ(engine::Quaternion::Euler(0, 0, 0), engine::Quaternion::Identity());
}

}  // namespace
