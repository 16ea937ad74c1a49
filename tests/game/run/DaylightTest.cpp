// The day moving on with the run: the run starts in the morning's look and is at dusk after a
// kilometre, changing a little at a time, never jumping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleSystem.h"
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

TEST(DaylightLook, SnowGetsThickerAndWindierTowardsDusk) {
  using snowlark::Daylight;
  const Daylight::Look morning = Daylight::At(0), dusk = Daylight::At(Daylight::DUSK_DISTANCE);
  EXPECT_GT(dusk.snowfall, morning.snowfall * 2) << "dusk's fall should be plainly denser";
  EXPECT_GT(std::abs(dusk.wind.x), std::abs(morning.wind.x) * 3) << "and blown across the track";
  EXPECT_GT(morning.snowfall, 0.0f) << "morning has a few flakes too";
  float previous = morning.snowfall;
  for (float m = 10; m <= 5000; m += 10) {
    const Daylight::Look look = Daylight::At(m);
    EXPECT_GE(look.snowfall, previous) << "thinner again at " << m << " m";
    EXPECT_LE(look.snowfall, Daylight::DUSK.snowfall) << "past the densest at " << m << " m";
    EXPECT_LT(look.snowfall - previous, (Daylight::DUSK.snowfall - Daylight::MORNING.snowfall) * 0.02f) << "a jump at " << m << " m";
    EXPECT_LE(look.wind.Magnitude(), Daylight::DUSK.wind.Magnitude() + 1e-5f) << m;
    previous = look.snowfall;
  }
}

class DaylightRunTest : public runtest::RunFixture {};

TEST_F(DaylightRunTest, TheSnowfallFollowsTheDistanceWithinItsRoom) {
  StartRun();
  ASSERT_TRUE(StepUntilControls());
  auto* daylight = gametest::Find<snowlark::Daylight>();
  ASSERT_NE(daylight, nullptr);
  engine::ParticleSystem* snow = daylight->_snow;
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(snow->ParticleCount(), 0) << "nothing draws a headless run: the snow must cost nothing";
  const engine::Vector3 home = snow->GetTransform().Position();
  daylight->SetEnabled(false);  // holds the look applied below while the frames go by
  for (float metres : {0.0f, 1000.0f}) {
    SCOPED_TRACE(testing::Message() << metres << " m");
    daylight->Apply(metres);
    const snowlark::Daylight::Look look = snowlark::Daylight::At(metres);
    EXPECT_FLOAT_EQ(snow->EmissionRate(), look.snowfall);
    EXPECT_FLOAT_EQ(snow->Wind().x, look.wind.x);
    // The densest fall fits its room, so the capacity set at the start is never outgrown.
    EXPECT_LE(snow->EmissionRate() * snow->StartLifetime(), static_cast<float>(snow->MaxParticles()));
    // Out of sight for a frame, then as if drawn: it comes back full of flakes, all in its room.
    h.Step();
    for (int i = 0; i < 30; ++i) {
      snow->NoteGathered();
      h.Step();
    }
    EXPECT_GT(snow->ParticleCount(), static_cast<int>(look.snowfall * snow->StartLifetime() * 0.8f));
    EXPECT_LE(snow->ParticleCount(), snow->MaxParticles());
  }
  // Blown downwind while falling: the emitter sits upwind of where it was set.
  EXPECT_LT(snow->GetTransform().Position().x, home.x);
}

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
