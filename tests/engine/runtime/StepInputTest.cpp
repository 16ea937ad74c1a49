// The input each fixed step sees, whatever number of steps a shown frame runs: a key's press and
// release and the pointer's are each seen by exactly one step, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StepInputQueue.h"

namespace {

using engine::KeyCode;

// Writes down, for every step, what the game reads of the input: "d" a key went down, "u" it
// went up, "H" the pointer is held, "-" nothing.
class InputRecorder : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void Update() override {
    std::string s;
    if (engine::Input::GetKeyDown(KeyCode::Space)) s += "d";
    if (engine::Input::GetKeyUp(KeyCode::Space)) s += "u";
    if (engine::Input::GetMouseButton(0)) s += "H";
    log->push_back(s.empty() ? "-" : s);
  }
};

struct Display {
  const char* what;
  double frameSeconds;
};

class StepInputTest : public ::testing::TestWithParam<Display> {
 protected:
  StepInputTest() : platform(Config()), engine(platform) {
    engine.SetFixedStep(1.0 / 60.0);
    engine.Boot({});
    engine::SceneObject::Create("recorder")->AddComponent<InputRecorder>()->log = &steps;
    engine.Frame();  // the recorder starts
    steps.clear();
  }
  engine::HeadlessConfig Config() const {
    engine::HeadlessConfig c;
    c.fixedDelta = GetParam().frameSeconds;
    return c;
  }
  // Frames until at least `count` steps have run.
  void StepsOf(std::size_t count) {
    while (steps.size() < count) engine.Frame();
  }
  engine::HeadlessPlatform platform;
  engine::Engine engine;
  std::vector<std::string> steps;
};

// What the steps saw besides nothing, in order.
std::vector<std::string> Seen(const std::vector<std::string>& steps) {
  std::vector<std::string> seen;
  for (const std::string& s : steps)
    if (s != "-") seen.push_back(s);
  return seen;
}

TEST_P(StepInputTest, AKeyPressAndReleaseAreEachSeenByOneStep) {
  platform.PressKey(KeyCode::Space);
  engine.Frame();
  platform.ReleaseKey(KeyCode::Space);
  engine.Frame();
  StepsOf(12);
  // Whatever the display (no step between the two polls, or several), one step sees the press
  // and a later one the release, and no other step sees either.
  EXPECT_EQ(Seen(steps), (std::vector<std::string>{"d", "u"}));
}

TEST_P(StepInputTest, APressAndReleaseInOnePollAreSeenOnceAndNotAgain) {
  // Both edges arrive before one shown frame: the step that takes that poll sees both.
  platform.PressKey(KeyCode::Space);
  platform.ReleaseKey(KeyCode::Space);
  engine.Frame();
  StepsOf(12);
  EXPECT_EQ(Seen(steps), (std::vector<std::string>{"du"}));
}

TEST_P(StepInputTest, AHeldPointerIsHeldInEveryStepUntilItsReleaseIsTaken) {
  platform.SetPointer(true, {10, 10});
  engine.Frame();
  engine.Frame();
  platform.SetPointerHeld(false);
  engine.Frame();
  StepsOf(16);
  // One unbroken run of held steps (at least one), then free for good.
  std::size_t first = 0;
  while (first < steps.size() && steps[first] == "-") ++first;
  std::size_t end = first;
  while (end < steps.size() && steps[end] == "H") ++end;
  EXPECT_GT(end, first) << "the press was lost";
  for (std::size_t i = end; i < steps.size(); ++i) EXPECT_EQ(steps[i], "-") << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(Displays, StepInputTest,
                         ::testing::Values(Display{"60 Hz", 1.0 / 60.0}, Display{"144 Hz", 1.0 / 144.0}, Display{"240 Hz", 1.0 / 240.0},
                                           Display{"30 Hz", 1.0 / 30.0}, Display{"12 Hz", 1.0 / 12.0}),
                         [](const ::testing::TestParamInfo<Display>& display) {
                           std::string name = display.param.what;
                           name.erase(name.find(' '), 1);
                           return name;
                         });

TEST(StepInputQueueTest, APollThatOnlyMovesThePointerJoinsTheOneWaiting) {
  engine::StepInputQueue queue;
  engine::InputState poll;
  poll.SetPointer(true, {1, 1});
  queue.Push(poll);
  for (float x : {2.0f, 3.0f, 4.0f}) {
    poll.SetPointerPosition({x, 1});
    queue.Push(poll);  // a display far faster than the steps: nothing but moves
  }
  EXPECT_EQ(queue.Pending(), 1u);
  engine::InputState step;
  queue.PopInto(step);
  EXPECT_TRUE(step.PointerHeld());
  EXPECT_EQ(step.PointerPosition(), engine::Vector2(4, 1));
}

TEST(StepInputQueueTest, WhenFullTheNewestPollJoinsTheLastKeepingEveryEdge) {
  engine::StepInputQueue queue;
  engine::InputState poll;
  for (std::size_t i = 0; i < engine::StepInputQueue::CAPACITY + 3; ++i) {
    poll.BeginFrame();
    if (i % 2 == 0)
      poll.PressKey(KeyCode::Space);
    else
      poll.ReleaseKey(KeyCode::Space);
    queue.Push(poll);
  }
  EXPECT_EQ(queue.Pending(), engine::StepInputQueue::CAPACITY);
  engine::InputState step;
  for (std::size_t i = 0; i + 1 < engine::StepInputQueue::CAPACITY; ++i) queue.PopInto(step);
  queue.PopInto(step);  // the last holds the presses and releases that came after it was full
  EXPECT_TRUE(step.KeyDown(KeyCode::Space));
  EXPECT_TRUE(step.KeyUp(KeyCode::Space));
  queue.PopInto(step);  // nothing left: no edges, the last held state
  EXPECT_FALSE(step.KeyDown(KeyCode::Space));
  EXPECT_FALSE(step.KeyUp(KeyCode::Space));
  EXPECT_TRUE(step.KeyHeld(KeyCode::Space));
}

}  // namespace
