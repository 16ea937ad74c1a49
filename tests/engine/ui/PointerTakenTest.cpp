// A window above the game taking the pointer or the keys in the middle of a press: the game's
// button lets go without a click, a slider being dragged stays where it was, a key that held a
// button lets go of it without a click and starts nothing until it is let go, and the device's
// own state comes through untouched once the window lets go.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Slider.h"

using engine::Vector2;
using engine::ui::Button;

namespace {

// Stands for a window above the game: takes the pointer and the keys while `up`.
class Overlay final : public engine::FrameStep {
 public:
  bool up = false;
  bool sawHeld = false;
  Vector2 sawAt{};
  void Step(engine::Engine& engine) override {
    engine::InputState& input = engine.GetInput();
    sawHeld = input.DevicePointerHeld();
    sawAt = input.DevicePointerPosition();
    if (!up) return;
    input.TakePointer();
    input.TakeKeys();
  }
};

struct PointerTakenTest : ::testing::Test {
  engine::testing::Harness h;
  Overlay overlay;
  Button* button = nullptr;
  engine::ui::Slider* slider = nullptr;
  int clicks = 0;
  static constexpr Vector2 ON_BUTTON{200, 150};

  void SetUp() override {
    h.Boot({});
    h.GetEngine().AddFrameStep(engine::FrameStage::Input, &overlay);
    auto* canvas = uitest::MakeCanvas("Canvas");
    button = uitest::MakeImage(*canvas, "Button", uitest::Box(100, 100, 200, 100))->GetSceneObject().AddComponent<Button>();
    button->OnClick().AddListener([this] { ++clicks; });
    button->GetSceneObject().AddComponent<engine::ui::KeyShortcut>()->AddKey(engine::KeyCode::Space);
    auto* track = uitest::MakeImage(*canvas, "Track", uitest::Box(100, 600, 400, 40));
    slider = track->GetSceneObject().AddComponent<engine::ui::Slider>();
  }
  void TearDown() override { h.GetEngine().RemoveFrameStep(engine::FrameStage::Input, &overlay); }
};

TEST_F(PointerTakenTest, AButtonPressTakenByAWindowLetsGoWithoutAClick) {
  h.PointerDown(ON_BUTTON);
  h.Step(3);
  ASSERT_TRUE(button->IsPressed());
  overlay.up = true;
  h.Step();
  EXPECT_FALSE(button->IsPressed()) << "the button still looks pressed under the window";
  h.Step(3);
  h.PointerUp();  // lifted over the button, with the window up
  h.Step();
  overlay.up = false;
  h.Step(2);
  EXPECT_EQ(clicks, 0);

  // The next press, with the window gone, clicks as ever.
  h.Tap(ON_BUTTON, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTakenTest, ASliderDraggedWhenAWindowComesStaysWhereItWas) {
  h.PointerDown({300, 620});  // half way
  h.Step();
  ASSERT_NEAR(slider->Value(), 0.5f, 1e-4f);
  overlay.up = true;
  h.PointerMove({450, 620});
  h.Step(3);
  h.PointerUp();
  h.Step();
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f) << "the slider followed a pointer the window had";
}

TEST_F(PointerTakenTest, AKeyHoldingAButtonLetsGoWithoutAClickAndStartsNothingUntilReleased) {
  h.Platform().PressKey(engine::KeyCode::Space);
  h.Step(2);
  ASSERT_TRUE(button->IsPressed());
  overlay.up = true;
  h.Step();
  EXPECT_FALSE(button->IsPressed());
  overlay.up = false;
  h.Step(3);
  EXPECT_FALSE(button->IsPressed()) << "the key the window took pressed the button again";
  h.Platform().ReleaseKey(engine::KeyCode::Space);
  h.Step();
  EXPECT_EQ(clicks, 0);

  // A key pressed while the window is up is the window's to its end too.
  overlay.up = true;
  h.Platform().PressKey(engine::KeyCode::Space);
  h.Step(2);
  overlay.up = false;
  h.Step(2);
  EXPECT_FALSE(button->IsPressed());
  h.Platform().ReleaseKey(engine::KeyCode::Space);
  h.Step();
  EXPECT_EQ(clicks, 0);

  h.Platform().PressKey(engine::KeyCode::Space);
  h.Step(2);
  h.Platform().ReleaseKey(engine::KeyCode::Space);
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTakenTest, TakingHidesThePointerFromTheGameForTheFrameAndLeavesTheDevicesState) {
  const Vector2 at{420, 900};
  h.PointerDown(at);
  overlay.up = true;
  h.Step();
  const engine::InputState& input = h.GetEngine().GetInput();
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), engine::InputState::OFF_SCREEN);
  EXPECT_TRUE(input.DevicePointerHeld());
  EXPECT_EQ(input.DevicePointerPosition(), at);
  // No event since: the next frames start from the device as it is, window or not.
  h.Step(4);
  EXPECT_TRUE(overlay.sawHeld);
  EXPECT_EQ(overlay.sawAt, at);
  overlay.up = false;
  h.Step();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), at);
}

}  // namespace
