/*
 * Drives an Animator through the headless harness in frames of an eighth of a second, and reads
 * the outcome from its state name, its state time and the transform its clips pose. The fixture
 * builds a runner with a body below it and two states, a looping Run and a Die that plays once.
 * Run writes only the body's position and Die only its rotation, so a test can tell which clip has
 * posed and at what time.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"

using engine::AnimationClip;
using engine::Animator;
using engine::Transform;

namespace {

constexpr double FRAME = 0.125;  // exact in binary, so times add up exactly

struct AnimatorTest : ::testing::Test {
  engine::testing::Harness h{{.fixedDelta = FRAME}};
  Animator* animator = nullptr;
  Transform* body = nullptr;  // the part the clips move

  void SetUp() override {
    h.Boot({});
    engine::SceneObject* runner = engine::SceneObject::Create("runner");
    body = &engine::SceneObject::Create("body", &runner->GetTransform())->GetTransform();
    animator = runner->AddComponent<Animator>();
    // Run: the body bobs forward with the clip's time, so its x shows the time in the clip.
    animator->AddState("Run", {.length = 1.0f, .loop = true, .pose = [this](Animator&, float t) {
                                 body->SetLocalPosition({t, 0, 0});
                               }});
    // Die: the body tips over to 90 degrees in half a second and stays down.
    animator->AddState("Die", {.length = 0.5f, .loop = false, .pose = [this](Animator&, float t) {
                                 body->SetLocalEulerAngles({0, 0, 180.0f * t});
                               }});
  }
  float BodyX() const { return body->LocalPosition().x; }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAdded) {
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  EXPECT_EQ(animator->StateTime(), 0.0f);
}

TEST_F(AnimatorTest, AdvancesOnScaledTimeTimesItsSpeed) {
  struct Case {
    float speed;
    float timeScale;
    int frames;
  };
  // The furthest cases reach 0.75 s (3 frames at speed 2, or 2 frames at speed 1.5 and scale 2),
  // so none wraps round the 1 s clip. A time scale of 0 must leave the state at 0 however many
  // frames pass.
  const Case cases[] = {{1.0f, 1.0f, 3}, {2.0f, 1.0f, 3}, {0.5f, 1.0f, 5}, {1.5f, 2.0f, 2}, {2.0f, 0.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " time scale " << c.timeScale);
    // Sets the state time back to 0; without it each case would start where the one before it
    // stopped.
    animator->Play("Run");
    animator->SetSpeed(c.speed);
    engine::Time::SetTimeScale(c.timeScale);
    h.Step(c.frames);
    const float expected = static_cast<float>(c.frames * FRAME) * c.speed * c.timeScale;
    EXPECT_FLOAT_EQ(animator->StateTime(), expected);
    EXPECT_FLOAT_EQ(BodyX(), expected);  // clips shorter than a loop pose at the state time
    EXPECT_FLOAT_EQ(animator->Speed(), c.speed);
  }
}

TEST_F(AnimatorTest, LoopingClipStartsOverAndNormalizedTimeCountsRounds) {
  // At double speed 5 frames of 0.125 s give 1.25 s. The state time keeps growing past the clip's
  // length, and only the time handed to the pose wraps, to 0.25.
  animator->SetSpeed(2.0f);
  h.Step(5);  // 1.25 s into a 1 s clip
  EXPECT_FLOAT_EQ(animator->StateTime(), 1.25f);
  EXPECT_FLOAT_EQ(BodyX(), 0.25f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.25f);
  EXPECT_FALSE(animator->IsStateFinished());
}

TEST_F(AnimatorTest, PlayRestartsTheState) {
  h.Step(6);
  animator->Play("Run");
  EXPECT_EQ(animator->StateTime(), 0.0f);
  h.Step();
  EXPECT_FLOAT_EQ(animator->StateTime(), static_cast<float>(FRAME));
  EXPECT_FLOAT_EQ(BodyX(), static_cast<float>(FRAME));
}

TEST_F(AnimatorTest, DieStateHoldsItsLastPose) {
  animator->SetSpeed(1.0f);
  h.Step(3);
  animator->Play("Die");
  // Two frames are 0.25 s, and 180 times 0.25 is 45 degrees.
  h.Step(2);  // halfway down
  EXPECT_NEAR(body->LocalEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_FALSE(animator->IsStateFinished());
  // Twelve frames in Die make 1.5 s, but a clip that does not loop is posed at its end: 180 times
  // 0.5 is 90 degrees, and the normalized time stops at 1.
  h.Step(10);
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  EXPECT_TRUE(animator->IsStateFinished());
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
  EXPECT_NEAR(body->LocalEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(BodyX(), static_cast<float>(3 * FRAME));  // the running pose is left as it was
}

TEST_F(AnimatorTest, IntegerParameterTakesTheNamedTransition) {
  animator->AddInteger("Mode");
  animator->AddTransition("Run", "Mode", 1, "Die");
  animator->AddTransition("Die", "Mode", 2, "Run");
  h.Step(2);
  EXPECT_EQ(animator->GetInteger("Mode"), 0);
  EXPECT_EQ(animator->CurrentStateName(), "Run");

  animator->SetInteger("Mode", 1);
  EXPECT_EQ(animator->GetInteger("Mode"), 1);
  EXPECT_EQ(animator->CurrentStateName(), "Run");  // followed at the next frame step
  h.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  // The step that follows the transition also advances the new state, so one frame has already
  // passed in Die.
  EXPECT_FLOAT_EQ(animator->StateTime(), static_cast<float>(FRAME));  // entered from its start

  h.Step(2);  // no transition out of Die for 1
  EXPECT_EQ(animator->CurrentStateName(), "Die");
  animator->SetInteger("Mode", 2);
  h.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, UnknownNamesAreReportedAndChangeNothing) {
  h.Step(2);
  // Captures all four calls together. The messages must quote the unknown state and parameter and
  // name the object that owns the animator, while an unknown integer reads as 0.
  testing::internal::CaptureStderr();
  animator->Play("Fly");
  animator->SetInteger("Jump", 3);
  const int value = animator->GetInteger("Jump");
  animator->AddTransition("Run", "Jump", 1, "Fly");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  EXPECT_FLOAT_EQ(animator->StateTime(), static_cast<float>(2 * FRAME));
  EXPECT_EQ(value, 0);
  EXPECT_NE(err.find("\"Fly\""), std::string::npos);
  EXPECT_NE(err.find("\"Jump\""), std::string::npos);
  EXPECT_NE(err.find("runner"), std::string::npos);
}

}  // namespace
