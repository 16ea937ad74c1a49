// Our own sine and cosine: as accurate as the C library's, exact at the quarter turns.
#include "engine/core/StableMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace {

TEST(StableMathTest, AgreesWithTheCLibraryToTheLastBitsOverManyTurns) {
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
  const Case cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {720 + 90, 1, 0}, {-450, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    double s = 2, co = 2;
    engine::StableMath::SinCosDegrees(c.degrees, s, co);
    EXPECT_EQ(s, c.sine);
    EXPECT_EQ(co, c.cosine);
  }
  for (double d = -720; d <= 720; d += 0.37) {
    double s = 0, co = 0;
    engine::StableMath::SinCosDegrees(d, s, co);
    EXPECT_NEAR(s, std::sin(d * M_PI / 180.0), 1e-14) << d;
    EXPECT_NEAR(co, std::cos(d * M_PI / 180.0), 1e-14) << d;
  }
}

TEST(StableMathTest, NotANumberStaysNotANumber) {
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

namespace {

TEST(StableMathTest, SinglePrecisionIsWithinAUnitOrTwoInTheLastPlace) {
  float worst = 0;
  for (float d = -1080.0f; d <= 1080.0f; d += 0.173f) {
    float s = 0, c = 0;
    engine::StableMath::SinCosDegrees(d, s, c);
    const double rad = static_cast<double>(d) * M_PI / 180.0;
    worst = std::max(worst, static_cast<float>(std::fabs(s - std::sin(rad))));
    worst = std::max(worst, static_cast<float>(std::fabs(c - std::cos(rad))));
  }
  EXPECT_LT(worst, 4e-7f);
  for (float quarter : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 360.0f}) {
    float s = 2, c = 2;
    engine::StableMath::SinCosDegrees(quarter, s, c);
    EXPECT_EQ(std::fabs(s) + std::fabs(c), 1.0f) << quarter << " is a quarter turn: one of the two is exactly 0";
  }
}

}  // namespace

namespace {

TEST(StableMathTest, SinglePrecisionRadiansAreCloseToTheCLibrary) {
  struct Span {
    float upTo, within;
  };
  // Within a turn or so (what the eases ask), to a unit or two in the last place; further out
  // the single-precision reduction costs a little.
  for (const Span span : {Span{4.0f, 3e-7f}, Span{20.0f, 2e-6f}}) {
    float worst = 0;
    for (float x = -span.upTo; x <= span.upTo; x += 0.0071f) {
      worst = std::max(worst, static_cast<float>(std::fabs(engine::StableMath::Sin(x) - std::sin(static_cast<double>(x)))));
      worst = std::max(worst, static_cast<float>(std::fabs(engine::StableMath::Cos(x) - std::cos(static_cast<double>(x)))));
    }
    EXPECT_LT(worst, span.within) << "up to " << span.upTo;
  }
  EXPECT_EQ(engine::StableMath::Sin(0.0f), 0.0f);
  EXPECT_EQ(engine::StableMath::Cos(0.0f), 1.0f);
}

}  // namespace

namespace {

TEST(StableMathTest, EulerIsTheProductOfItsThreeTurns) {
  for (float ex : {0.0f, 37.0f, -90.0f, 181.5f})
    for (float ey : {0.0f, 12.0f, 200.0f})
      for (float ez : {0.0f, -4.5f, 95.0f}) {
        const engine::Quaternion a = engine::Quaternion::Euler(ex, ey, ez);
        const engine::Quaternion b = engine::Quaternion::AngleAxis(ey, engine::Vector3::Up()) * engine::Quaternion::AngleAxis(ex, engine::Vector3::Right()) *
                                     engine::Quaternion::AngleAxis(ez, engine::Vector3::Forward());
        EXPECT_NEAR(a.x, b.x, 1e-6f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
        EXPECT_NEAR(a.z, b.z, 1e-6f);
        EXPECT_NEAR(a.w, b.w, 1e-6f);
      }
}

}  // namespace
