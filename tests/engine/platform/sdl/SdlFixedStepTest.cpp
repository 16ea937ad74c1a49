// The desktop backend under the engine's fixed step: a quick click SDL delivers between two
// shown frames reaches the game as a held step and then a released one, on a display faster
// than the step rate (frames that run no step) and on a slower one (frames that run several).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

class HeldRecorder : public engine::Component {
 public:
  std::vector<bool>* held = nullptr;

 protected:
  void Update() override { held->push_back(engine::Input::GetMouseButton(0)); }
};

SDL_Event Click(bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = 40;
  e.button.y = 60;
  return e;
}

class SdlFixedStepTest : public ::testing::TestWithParam<double> {
 protected:
  sdltest::TempDir _data;
};

TEST_P(SdlFixedStepTest, AClickBetweenTwoFramesIsOneHeldStepThenReleased) {
  auto options = sdltest::Offscreen(90, 160, _data.Path());
  options.fixedDelta = GetParam();  // seconds a shown frame lasts
  SDLTEST_CREATE_OR_SKIP(platform, options);
  engine::Engine engine(*platform);
  engine.SetFixedStep(1.0 / 60.0);
  engine.Boot({});
  std::vector<bool> held;
  engine::SceneObject::Create("recorder")->AddComponent<HeldRecorder>()->held = &held;
  while (held.size() < 3) engine.Frame();
  held.clear();

  for (bool down : {true, false}) {
    SDL_Event e = Click(down);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  while (held.size() < 12) engine.Frame();
  int presses = 0, heldSteps = 0;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i]) ++heldSteps;
    if (held[i] && (i == 0 || !held[i - 1])) ++presses;
  }
  EXPECT_EQ(presses, 1) << "the click must reach the game once, not be lost or doubled";
  // Held for the steps of the one poll that saw it, which on a slow display is a frame of
  // several steps.
  EXPECT_LE(heldSteps, engine::FixedStepper::MAX_STEPS_PER_FRAME);
  EXPECT_FALSE(held.back());
}

INSTANTIATE_TEST_SUITE_P(Displays, SdlFixedStepTest, ::testing::Values(1.0 / 240.0, 1.0 / 144.0, 1.0 / 60.0, 1.0 / 24.0));

}  // namespace
