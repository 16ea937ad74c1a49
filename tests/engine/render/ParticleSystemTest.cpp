/*
 * Checks emission, motion, lifetime, capacity, culling and random draws of a particle system by
 * stepping a headless scene. Every step lasts the same 0.125 seconds, so expected counts follow
 * from rate times steps times 0.125. The fixture's system starts playing by itself; tests change
 * its settings, step, and read the live particles. Loops over several cases reuse one system, so
 * they call Clear to drop the particles of the pass before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/ParticleSystem.h"

using engine::ParticleSystem;
using engine::Vector3;

namespace {

constexpr double FRAME = 0.125;  // exact in binary: emission counts come out whole

struct ParticleSystemTest : ::testing::Test {
  engine::testing::Harness h{{.fixedDelta = FRAME}};
  engine::SceneObject* runner = nullptr;
  ParticleSystem* ps = nullptr;

  void SetUp() override {
    h.Boot({});
    runner = engine::SceneObject::Create("runner");
    ps = runner->AddComponent<ParticleSystem>();  // plays on its creation step
    // Far longer than any run that keeps it, so particles die just in tests that set a shorter
    // lifetime.
    ps->SetStartLifetime(100.0f);
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateOverTime) {
  struct Case {
    float rate;
    int frames;
  };
  const Case cases[] = {{8, 8}, {12, 8}, {3, 16}, {60, 4}, {0, 10}, {2.5f, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " per second for " << c.frames << " frames");
    ps->Stop();
    ps->Clear();
    ps->SetEmissionRate(c.rate);
    ps->Play();
    h.Step(c.frames);
    // Fractions must carry over between frames: 60 per second is 7.5 a frame, and four frames give
    // 30, not 28. At 2.5 per second nine frames come to 2.8, so two are out.
    EXPECT_EQ(ps->ParticleCount(), static_cast<int>(std::floor(c.rate * c.frames * FRAME)));
  }
}

TEST_F(ParticleSystemTest, ParticlesOfOneFrameAreSpacedEvenlyInTime) {
  ps->SetEmissionRate(24);  // three a frame
  ps->SetStartSpeed(6);
  h.Step();
  ASSERT_EQ(ps->ParticleCount(), 3);
  std::vector<float> ages;
  for (const engine::Particle& p : ps->Particles()) {
    ages.push_back(p.age);
    EXPECT_NEAR(p.position.z, 6 * p.age, 1e-5f);  // each has flown for its own age
  }
  std::sort(ages.begin(), ages.end());
  // The ages are 0, 1/24 and 2/24: the newest particle is born right at the end of the frame.
  // Sorting first keeps the check independent of storage order.
  for (std::size_t i = 0; i < ages.size(); ++i) EXPECT_NEAR(ages[i], static_cast<float>(i) / 24.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ps->SetEmissionRate(8);
  ps->SetStartLifetime(0.5f);
  h.Step(20);
  // Steady state: lifetime times rate are alive, none older than the lifetime.
  EXPECT_EQ(ps->ParticleCount(), 4);
  // One particle a frame leaves ages 0, 0.125, 0.25 and 0.375. The one that reaches 0.5 is already
  // gone, hence the strict comparison.
  for (const engine::Particle& p : ps->Particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(ParticleSystemTest, CapacityBoundsTheLiveParticlesWithoutReallocating) {
  ps->SetMaxParticles(5);
  ps->SetEmissionRate(1000);
  h.Step();
  // Taken once the system is full, as 125 particles are due in the first frame and five fit. If
  // the storage moved later, this address would no longer match.
  const engine::Particle* storage = ps->Particles().data();
  h.Step(5);
  EXPECT_EQ(ps->ParticleCount(), 5);
  EXPECT_EQ(ps->Particles().data(), storage);

  // Once some die there is room again, and emission fills it.
  ps->SetStartLifetime(0.2f);
  ps->Clear();
  // No particle lasts two whole frames, 0.25 seconds, so four steps force both deaths and refills.
  h.Step(4);
  EXPECT_EQ(ps->ParticleCount(), 5);
  EXPECT_EQ(ps->Particles().data(), storage);

  ps->SetMaxParticles(3);
  // Lowering the limit removes the surplus at once, without waiting for a step.
  EXPECT_EQ(ps->ParticleCount(), 3);
  h.Step();
  EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsLiveParticlesFinish) {
  ps->SetEmissionRate(8);
  ps->SetStartLifetime(1.0f);
  h.Step(4);
  ASSERT_EQ(ps->ParticleCount(), 4);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  h.Step(2);
  EXPECT_EQ(ps->ParticleCount(), 4);  // none new, none old enough to die yet
  // This makes eight steps since Stop, a full second, so even the youngest particle, of age 0 at
  // Stop, has reached its lifetime.
  h.Step(6);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  h.Step(2);
  // One for each frame since Play: the stopped time leaves no backlog to emit.
  EXPECT_EQ(ps->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, StartSizeIsDrawnBetweenTheTwoValues) {
  struct Case {
    float a, b;
  };
  // The second case gives the bounds in reverse and the third makes them equal; both must work.
  const Case cases[] = {{0.1f, 0.15f}, {0.5f, 0.45f}, {0.3f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    ps->Clear();
    ps->SetStartSize(c.a, c.b);
    ps->SetEmissionRate(800);
    h.Step(2);
    ASSERT_EQ(ps->ParticleCount(), 200);
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float smallest = std::numeric_limits<float>::max(), largest = 0;
    for (const engine::Particle& p : ps->Particles()) {
      EXPECT_GE(p.size, lo);
      EXPECT_LE(p.size, hi);
      smallest = std::min(smallest, p.size);
      largest = std::max(largest, p.size);
    }
    // Spread over the range, not one value.
    EXPECT_LT(smallest, lo + (hi - lo) * 0.1f + 1e-6f);
    // If sizes are drawn evenly, 200 of them miss the outer tenth with a chance below one in a
    // billion. The small constant lets the case with equal bounds pass, where a strict comparison
    // would otherwise fail.
    EXPECT_GT(largest, hi - (hi - lo) * 0.1f - 1e-6f);
  }
}

TEST_F(ParticleSystemTest, NegativeSpeedFliesBackAlongTheForwardAxis) {
  runner->GetTransform().SetPosition({0.5f, 0.5f, 0});
  // The quarter turn points forward along +x, so particles that wrongly followed the world's z
  // axis would be caught.
  runner->GetTransform().SetEulerAngles({0, 90, 0});
  const Vector3 forward = runner->GetTransform().Forward();
  for (ParticleSystem::SimulationSpace space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    SCOPED_TRACE(space == ParticleSystem::SimulationSpace::World ? "world space" : "local space");
    ps->Clear();
    ps->SetSimulationSpace(space);
    ps->SetStartSpeed(-2);
    ps->SetEmissionRate(16);
    h.Step(4);
    ASSERT_EQ(ps->ParticleCount(), 8);
    for (const engine::Particle& p : ps->Particles()) {
      // The runner stands still, so both spaces must give the same world positions; WorldPosition
      // hides which one a particle is stored in.
      const Vector3 expected = Vector3{0.5f, 0.5f, 0} + forward * (-2.0f * p.age);
      const Vector3 world = ps->WorldPosition(p);
      EXPECT_NEAR(world.x, expected.x, 1e-4f);
      EXPECT_NEAR(world.y, expected.y, 1e-4f);
      EXPECT_NEAR(world.z, expected.z, 1e-4f);
    }
  }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  ps->SetEmissionRate(8);
  ps->SetStartSpeed(0);
  for (ParticleSystem::SimulationSpace space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    const bool local = space == ParticleSystem::SimulationSpace::Local;
    SCOPED_TRACE(local ? "local space" : "world space");
    // Undoes the move made by the pass before, so both passes emit from the origin.
    runner->GetTransform().SetPosition({0, 0, 0});
    ps->Clear();
    ps->SetSimulationSpace(space);
    h.Step();
    ps->Stop();
    ASSERT_EQ(ps->ParticleCount(), 1);
    runner->GetTransform().SetPosition({-0.5f, 0, 0});  // a lane change
    // Read without a step after the move, so a local particle follows the object's transform right
    // away.
    EXPECT_FLOAT_EQ(ps->WorldPosition(ps->Particles()[0]).x, local ? -0.5f : 0.0f);
    // Emission was stopped above to keep a single particle; the next pass needs it running.
    ps->Play();
  }
}

TEST_F(ParticleSystemTest, StandsStillWhileTimeIsStopped) {
  ps->SetEmissionRate(8);
  ps->SetStartSpeed(1);
  h.Step(2);
  const float z = ps->Particles()[0].position.z;
  // The steps still run but pass no game time, so nothing may be emitted or moved, not even by a
  // rounding error.
  engine::Time::SetTimeScale(0);
  h.Step(5);
  EXPECT_EQ(ps->ParticleCount(), 2);
  EXPECT_EQ(ps->Particles()[0].position.z, z);
}

TEST_F(ParticleSystemTest, NonsenseSettingsAreRefused) {
  // Sets good values first, so the checks can tell a refused call from one that fell back to a
  // default.
  ps->SetEmissionRate(8);
  ps->SetStartLifetime(2);
  ps->SetStartSize(0.2f, 0.3f);
  testing::internal::CaptureStderr();
  ps->SetEmissionRate(-4);
  // Every ordered comparison with NaN is false, so a plain test for a negative value would let it
  // through.
  ps->SetStartLifetime(std::numeric_limits<float>::quiet_NaN());
  ps->SetStartSize(-1, 0.3f);
  ps->SetMaxParticles(-2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ps->EmissionRate(), 8);
  EXPECT_EQ(ps->StartLifetime(), 2);
  EXPECT_EQ(ps->StartSizeMin(), 0.2f);
  // Unlike the other settings, a negative limit does not keep the old value but ends up as 0.
  EXPECT_EQ(ps->MaxParticles(), 0);
  EXPECT_NE(err.find("emission rate"), std::string::npos);
  EXPECT_NE(err.find("\"runner\""), std::string::npos);
}

TEST_F(ParticleSystemTest, BoxEmitterFillsTheBoxAlongTheObjectsAxes) {
  // Turned so its forward points down and its y runs along world z, as a snowfall is set.
  runner->GetTransform().SetPosition({1, 5, 8});
  runner->GetTransform().SetEulerAngles({90, 0, 0});
  ps->SetSimulationSpace(ParticleSystem::SimulationSpace::World);
  ps->SetEmitterBox({4, 10, 0.5f});
  ps->SetStartSpeed(0);
  ps->SetEmissionRate(4000);
  h.Step();
  ASSERT_EQ(ps->ParticleCount(), 500);
  // The bounds start inside out, so the first particle replaces them all.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const engine::Particle& p : ps->Particles()) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
  }
  // 4 across (x), 10 along the track (z), 0.5 deep (y), centred on the object.
  EXPECT_NEAR(lo.x, -1, 0.1f);
  // The box spans 1 ± 2 in x and 8 ± 5 in z. Random points come close to those edges without
  // reaching them, hence the tolerances; for y the test is that none lies outside 5 ± 0.25.
  EXPECT_NEAR(hi.x, 3, 0.1f);
  EXPECT_NEAR(lo.z, 3, 0.2f);
  EXPECT_NEAR(hi.z, 13, 0.2f);
  EXPECT_GE(lo.y, 4.75f - 1e-4f);
  EXPECT_LE(hi.y, 5.25f + 1e-4f);
  EXPECT_EQ(ps->Shape(), ParticleSystem::EmitterShape::Box);
  // The last emitter setter decides the shape, even with a radius of 0.
  ps->SetEmitterRadius(0);
  EXPECT_EQ(ps->Shape(), ParticleSystem::EmitterShape::Sphere);
}

TEST_F(ParticleSystemTest, WindCarriesTheLiveParticlesToo) {
  ps->SetStartSpeed(2);  // along z
  ps->SetEmissionRate(8);
  h.Step();
  ps->Stop();
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Vector3 before = ps->Particles()[0].position;
  ps->SetWind({1.5f, 0, -1});  // a gust after the particle was emitted
  h.Step(8);                   // one second
  const Vector3 after = ps->Particles()[0].position;
  EXPECT_NEAR(after.x - before.x, 1.5f, 1e-4f);
  // Wind adds to the particle's own velocity: over one second, 2 forward and 1 back leave 1.
  EXPECT_NEAR(after.z - before.z, 2.0f - 1.0f, 1e-4f);
  testing::internal::CaptureStderr();
  ps->SetWind({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("wind"), std::string::npos);
  EXPECT_EQ(ps->Wind().x, 1.5f);
}

TEST_F(ParticleSystemTest, PausedWhileNoViewGathersItAndPrewarmedWhenOneDoes) {
  // Stopped while the settings change, so that Play starts with prewarming and culling already in
  // place.
  ps->Stop();
  ps->SetCullingMode(ParticleSystem::CullingMode::PauseWhenUnseen);
  ps->SetPrewarm(true);
  ps->SetStartLifetime(2);
  ps->SetEmissionRate(20);
  ps->SetStartSpeed(1);
  ps->Play();
  h.Step(40);  // nothing draws: nothing is simulated
  EXPECT_EQ(ps->ParticleCount(), 0);

  // Tells the system that a view has gathered it. One call covers the next step, so it must be
  // repeated every frame.
  ps->NoteGathered();
  h.Step();
  // A whole lifetime's worth at once, of every age, as a steady fall would have them.
  EXPECT_NEAR(ps->ParticleCount(), 40, 2);
  float oldest = 0;
  for (const engine::Particle& p : ps->Particles()) oldest = std::max(oldest, p.age);
  // A single ordinary step could not give ages above 0.125, so this shows that past time was
  // simulated too.
  EXPECT_GT(oldest, 1.8f);

  // Gathered every frame it runs as usual; the first frame out of sight it stops.
  for (int i = 0; i < 8; ++i) {
    ps->NoteGathered();
    h.Step();
  }
  EXPECT_NEAR(ps->ParticleCount(), 40, 2);
  const Vector3 held = ps->Particles()[0].position;
  // The loop's last step used up the last call, so all four of these steps count as unseen.
  h.Step(4);
  EXPECT_EQ(ps->Particles()[0].position, held);
}

TEST_F(ParticleSystemTest, AStreamOfItsOwnLeavesTheGamesRandomNumbersAlone) {
  engine::Random::InitState(7);
  const float expected = engine::Random::Value();
  // The engine's stream is tried first because the loop has no step that takes a seed away again.
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own stream" : "engine stream");
    if (own) ps->SetRandomSeed(11);
    ps->Clear();
    // A box and a size range give emission something to draw at random; without draws both passes
    // would look alike.
    ps->SetEmitterBox({1, 1, 1});
    ps->SetStartSize(0.1f, 0.2f);
    ps->SetEmissionRate(80);
    // Seeded again after the setup, so the next value equals the expected one unless the steps
    // drew from this stream.
    engine::Random::InitState(7);
    h.Step(4);
    ASSERT_GT(ps->ParticleCount(), 0);
    EXPECT_EQ(engine::Random::Value() == expected, own);
  }
}

}  // namespace
