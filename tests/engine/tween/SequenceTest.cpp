/*
 * Plays tweens on the harness's clock and checks the values they write and the callbacks they run.
 * A tween reads and writes its target through two lambdas, and a sequence plays from its creation,
 * with no separate start call. Time moves in Step, one frame of 1/60 s at a time, so 30 frames are
 * half a second.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "engine/tween/Tween.h"

namespace tween = engine::tween;
using engine::Vector3;

namespace {

struct SequenceTest : ::testing::Test {
  engine::testing::Harness h;  // 1/60 s frames
  float value = 0;
  Vector3 point{};
  void SetUp() override { h.Boot({}); }
  // The ease is linear so that expected values follow from time alone: halfway through the
  // duration is halfway to the end.
  tween::TweenDesc FloatTo(float end, float duration) {
    return tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(engine::tween::Ease::Linear);
  }
};

TEST_F(SequenceTest, FloatTweenReachesItsEndAndCallsBack) {
  int completions = 0;
  auto seq = tween::NewSequence();
  seq.Append(FloatTo(10, 0.5f)).OnComplete([&] { ++completions; });
  h.Step(15);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_TRUE(seq.IsPlaying());
  h.Step(15);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsPlaying());
  // More frames after the end show that the callback does not run again.
  h.Step(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, StartValueIsReadWhenTheTweenBegins) {
  auto seq = tween::NewSequence();
  seq.Append(tween::To([this] { return point; }, [this](Vector3 p) { point = p; }, Vector3{1, 1, 1}, 0.5f)
                 .SetEase(tween::Ease::Linear));
  point = {-1, -1, -1};  // moved after the tween was made, before it plays
  // Halfway from -1 to 1 is 0. A start of 0, read when the tween was made, would give 0.5 instead.
  h.Step(15);
  EXPECT_NEAR(point.x, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, AppendedTweensPlayInTurnWithoutLosingTime) {
  std::vector<std::string> order;
  float other = 0;
  auto seq = tween::NewSequence();
  seq.Append(FloatTo(1, 0.1f).OnComplete([&] { order.push_back("first"); }));
  seq.Append(tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f)
                 .SetEase(tween::Ease::Linear)
                 .OnComplete([&] { order.push_back("second"); }));
  seq.OnComplete([&] { order.push_back("sequence"); });
  // Each tween lasts six frames. If the second waited for the frame after the first had ended, 12
  // frames would not be enough.
  h.Step(12);  // 0.2 s: both done in the same frame the second one ends
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "sequence"}));
  EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(SequenceTest, KilledSequenceStopsWhereItIsWithoutCompleting) {
  int completions = 0;
  auto seq = tween::NewSequence();
  // The tween's callback and the sequence's share one counter, so 0 proves that neither ran.
  seq.Append(FloatTo(10, 1.0f).OnComplete([&] { ++completions; })).OnComplete([&] { ++completions; });
  h.Step(30);
  seq.Kill();
  float where = value;
  h.Step(60);
  EXPECT_FLOAT_EQ(value, where);
  EXPECT_NEAR(where, 5.0f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(seq.IsPlaying());
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteJumpsToTheEnd) {
  int completions = 0;
  auto seq = tween::NewSequence();
  seq.Append(FloatTo(10, 1.0f)).OnComplete([&] { ++completions; });
  h.Step(3);
  // Only 3 of 60 frames have run, so the value is near 0.5. Kill(true) sets the end value and runs
  // the callback at once, without another Step.
  seq.Kill(true);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, StaleHandleIgnoresCallsAfterThePoolReusesItsSlot) {
  auto first = tween::Play(FloatTo(1, 0.05f));
  // The tween lasts three frames, so five are enough to end it and free its slot.
  h.Step(5);
  EXPECT_FALSE(first.IsActive());
  float other = 0;
  auto second = tween::Play(tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1.0f));
  first.Kill();  // must not touch the sequence now living in the reused slot
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(SequenceTest, TimeScalesAndClocks) {
  struct Case {
    const char* name;
    float gameScale;
    float sequenceScale;
    bool unscaled;
    float expectedAfterHalfSecond;  // of a 0 -> 1 tween over 1 s
  } cases[] = {
      {"plain", 1, 1, false, 0.5f},
      {"sequence 1.5x", 1, 1.5f, false, 0.75f},
      {"game paused", 0, 1, false, 0.0f},
      {"game paused, unscaled clock", 0, 1, true, 0.5f},
      {"game at 2x", 2, 1, false, 1.0f},
  };
  // The expected value is 0.5 s times the sequence's scale, times the game's scale unless the
  // clock is unscaled: 0.5 * 1.5 = 0.75. The value is reset first because each tween starts from
  // whatever it finds there.
  for (const Case& c : cases) {
    value = 0;
    engine::Time::SetTimeScale(c.gameScale);
    auto seq = tween::NewSequence();
    seq.Append(FloatTo(1, 1.0f)).SetTimeScale(c.sequenceScale).SetUpdate(c.unscaled);
    h.Step(30);
    EXPECT_NEAR(value, c.expectedAfterHalfSecond, 1e-3f) << c.name;
    // A sequence that is not finished, such as the paused one, would go on writing to the same
    // value in the next case.
    seq.Kill();
  }
  // The scale is set through a static call and not on the fixture, so it is put back to normal
  // here.
  engine::Time::SetTimeScale(1);
}

TEST_F(SequenceTest, EaseEndsAreExact) {
  // OutBack goes past 1 on its way, yet must still land on it.
  for (auto e : {tween::Ease::Linear, tween::Ease::InQuad, tween::Ease::OutQuad, tween::Ease::InOutQuad,
                 tween::Ease::OutCubic, tween::Ease::OutBack, tween::Ease::InOutSine}) {
    EXPECT_FLOAT_EQ(tween::Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(tween::Evaluate(e, 1), 1);
  }
}

}  // namespace
