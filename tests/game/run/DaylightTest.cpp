// The day moving on with the run: the run starts in the morning's look and is at dusk after a
// kilometre, changing a little at a time, never jumping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "game/app/GameEnv.h"
#include "game/run/Daylight.h"
#include "tests/game/run/RunFixture.h"

namespace {

float Difference(engine::Color a, engine::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(DaylightLook, GoesFromMorningToDuskWithoutJumps) {
  using snowlark::Daylight;
  EXPECT_LT(Difference(Daylight::At(0).sky, Daylight::MORNING.sky), 1e-6f);
  EXPECT_LT(Difference(Daylight::At(Daylight::DUSK_DISTANCE).sky, Daylight::DUSK.sky), 1e-6f);
  EXPECT_LT(Difference(Daylight::At(5000).light, Daylight::DUSK.light), 1e-6f) << "dusk stays";
  float previous = 0;
  for (float m = 10; m <= Daylight::DUSK_DISTANCE; m += 10) {
    const float fromMorning = Difference(Daylight::At(m).sky, Daylight::MORNING.sky);
    EXPECT_GE(fromMorning, previous) << "the sky turns back at " << m << " m";
    EXPECT_LT(Difference(Daylight::At(m).sky, Daylight::At(m - 10).sky), 0.02f) << "a jump at " << m << " m";
    previous = fromMorning;
  }
  EXPECT_GT(Difference(Daylight::At(600).sky, Daylight::At(10).sky), 0.1f) << "600 m looks like 10 m";
}

class DaylightRunTest : public runtest::RunFixture {};

TEST_F(DaylightRunTest, TheRunsSkyAndFogFollowTheDistance) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  const engine::Color start = engine::Camera::Main()->BackgroundColor();
  auto* daylight = gametest::Find<snowlark::Daylight>();
  ASSERT_NE(daylight, nullptr);
  h.StepSeconds(2);
  ASSERT_GT(daylight->Distance(), 1.0f) << "the run did not move";
  daylight->Apply(600);
  EXPECT_GT(Difference(engine::Camera::Main()->BackgroundColor(), start), 0.1f);
  EXPECT_LT(Difference(engine::RenderSettings::Current().fog.color, engine::Camera::Main()->BackgroundColor()), 1e-6f)
      << "the fog must melt into the sky";
}

}  // namespace
