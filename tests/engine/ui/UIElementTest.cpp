// Showing and hiding UI elements by name and category, with their animations on unscaled time.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIElementButton.h"
#include "engine/ui/UIElementManager.h"
#include "engine/ui/UiSystem.h"

using engine::Vector3;
using engine::ui::CanvasGroup;
using engine::ui::UIElement;
using engine::ui::UIElementManager;

namespace {

// Seconds. The tests step half of one to look into the middle of an animation, and 0.02 past the
// whole to check its end state.
constexpr float SHOW_TIME = 0.25f;
constexpr float HIDE_TIME = 0.2f;

// Each test starts with the "Pause" panel switched off, at a rest scale of 2, and with game time
// stopped. With the time scale at 0, an animation on scaled time would never advance, so the
// timing checks below also show that unscaled time is used.
struct UIElementTest : ::testing::Test {
  engine::testing::Harness h;
  UIElement* element = nullptr;
  engine::SceneObject* panel = nullptr;

  void SetUp() override {
    h.Boot({});
    auto* canvas = uitest::MakeCanvas("Canvas");
    auto* image = uitest::MakeImage(*canvas, "Pause", uitest::Box(100, 100, 500, 500));
    panel = &image->GetSceneObject();
    panel->GetTransform().SetLocalScale({2, 2, 2});  // scene data's own scale, kept as the rest size
    element = panel->AddComponent<UIElement>("Pause", "Scene-Game");
    // The third value is a factor on the rest scale, not a scale of its own: 0.5 of 2 means the
    // show starts at scale 1 and the hide ends there. The flag before it turns the fade on.
    element->SetShowAnimation({SHOW_TIME, true, 0.5f, engine::tween::Ease::Linear});
    element->SetHideAnimation({HIDE_TIME, true, 0.5f, engine::tween::Ease::Linear});
    panel->SetActive(false);  // hidden in the scene data
    // The pause menu animates while the game stands still.
    engine::Time::SetTimeScale(0);
  }

  // The fixture adds no CanvasGroup itself, so the group read here has to come with the element.
  float Alpha() const { return panel->GetComponent<CanvasGroup>()->Alpha(); }
  float Scale() const { return panel->GetTransform().LocalScale().x; }
};

// Follows one full show and hide. Show and Hide return how many elements they matched, and the
// starting values are read before any frame has run, so they must be set inside the call.
TEST_F(UIElementTest, ShowAndHideAnimateOnUnscaledTime) {
  EXPECT_EQ(UIElementManager::Show("Pause", "Scene-Game"), 1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(element->GetState(), UIElement::State::Showing);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);  // half of the rest size

  // Halfway through with linear easing: alpha from 0 to 1 gives 0.5, scale from 1 to 2 gives 1.5.
  h.StepSeconds(SHOW_TIME / 2);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  EXPECT_NEAR(Scale(), 1.5f, 0.05f);
  h.StepSeconds(SHOW_TIME / 2 + 0.02);
  EXPECT_EQ(element->GetState(), UIElement::State::Shown);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);

  EXPECT_EQ(UIElementManager::Hide("Pause", "Scene-Game"), 1);
  // The panel is still active and visible at this point, yet touches are cut off from the first
  // moment of the hide. The point (200,200) lies inside the panel at scale 1 and at scale 2, so a
  // zero count is not caused by the shrinking.
  EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->BlocksRaycasts());
  EXPECT_EQ(engine::ui::EventSystem::Current().RaycastCount({200, 200}), 0u);  // leaving: no touches
  h.StepSeconds(HIDE_TIME / 2);
  // Deactivation waits for the end of the hide; switching the object off earlier would cut the
  // fade short.
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  h.StepSeconds(HIDE_TIME / 2 + 0.02);
  EXPECT_EQ(element->GetState(), UIElement::State::Hidden);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 2.0f);  // back at rest, ready for the next show
}

// Repeated requests must be harmless in both directions, so the number of running tweens is
// checked as well as the visible state.
TEST_F(UIElementTest, ShowOnAShownElementAndHideOnAHiddenOneChangeNothing) {
  UIElementManager::Hide("Pause", "Scene-Game");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(h.GetEngine().Tweens().ActiveCount(), 0u);

  UIElementManager::Show("Pause", "Scene-Game");
  h.StepSeconds(SHOW_TIME + 0.02);
  // A show that started over would begin again from alpha 0; the frame stepped below would then
  // reveal it as an alpha under 1.
  UIElementManager::Show("Pause", "Scene-Game");
  EXPECT_EQ(element->GetState(), UIElement::State::Shown);
  EXPECT_EQ(h.GetEngine().Tweens().ActiveCount(), 0u);  // no second animation
  h.Step();
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(panel->GetComponent<CanvasGroup>()->BlocksRaycasts());
  EXPECT_EQ(engine::ui::EventSystem::Current().RaycastCount({200, 200}), 1u);
}

// Interrupts a hide at its middle, where alpha is about 0.5.
TEST_F(UIElementTest, ShowDuringTheHideTurnsBackFromWhereItIs) {
  UIElementManager::Show("Pause", "Scene-Game");
  h.StepSeconds(SHOW_TIME + 0.02);
  UIElementManager::Hide("Pause", "Scene-Game");
  h.StepSeconds(HIDE_TIME / 2);
  const float halfway = Alpha();
  UIElementManager::Show("Pause", "Scene-Game");
  h.Step();
  // One frame into the new show alpha must already exceed the halfway value. A show that restarted
  // from 0 would be far below it here.
  EXPECT_GT(Alpha(), halfway);
  EXPECT_TRUE(panel->ActiveSelf());
  h.StepSeconds(SHOW_TIME);
  EXPECT_EQ(element->GetState(), UIElement::State::Shown);
  // The rest size must not be taken from the half-shrunk panel: the scale ends at 2 again, not at
  // the value it had when the hide was interrupted.
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

// Both elements are called "Pause" and differ only in category, so the returned count of 1 shows
// that the category takes part in the match. The other one is inactive and is still found, so
// lookup does not depend on an element being active.
TEST_F(UIElementTest, OnlyTheNamedElementOfTheNamedCategoryMoves) {
  auto* other = engine::SceneObject::Create("OtherPause");
  other->AddComponent<UIElement>("Pause", "Scene-Title");
  other->SetActive(false);
  EXPECT_EQ(UIElementManager::Show("Pause", "Scene-Game"), 1);
  EXPECT_FALSE(other->ActiveSelf());
  EXPECT_EQ(UIElementManager::Find("Pause", "Scene-Title")->GetSceneObject().Name(), "OtherPause");
}

// An unmatched request returns 0 and goes on, and the message on stderr quotes both the name and
// the category.
TEST_F(UIElementTest, AnUnknownElementIsReportedByName) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(UIElementManager::Show("Missing", "Share"), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Missing\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Share\""), std::string::npos) << err;
  EXPECT_EQ(UIElementManager::Find("Missing", "Share"), nullptr);
}

TEST_F(UIElementTest, AnElementThatStaysActiveIsHiddenByTransparency) {
  element->SetDeactivateWhenHidden(false);
  // With the fade off and a factor of 1, this hide changes neither alpha nor scale on its way, so
  // the panel can only disappear through what happens when the hidden state is reached.
  element->SetHideAnimation({HIDE_TIME, false, 1, engine::tween::Ease::Linear});  // no fade on the way out
  UIElementManager::Show("Pause", "Scene-Game");
  h.StepSeconds(SHOW_TIME + 0.02);
  UIElementManager::Hide("Pause", "Scene-Game");
  h.StepSeconds(HIDE_TIME + 0.02);
  EXPECT_EQ(element->GetState(), UIElement::State::Hidden);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(engine::ui::EventSystem::Current().RaycastCount({200, 200}), 0u);
  // Active but hidden has to mean no drawing as well as no touches: the panel's image must leave
  // the draw list.
  EXPECT_TRUE(h.GetEngine().Ui().BuildDrawList().Items().empty());
}

// No frame is stepped anywhere in this test: with a duration of 0 the end state has to be reached
// inside the Show or Hide call itself.
TEST_F(UIElementTest, ZeroDurationAnimationsAreImmediate) {
  element->SetShowAnimation({0, true, 1, engine::tween::Ease::Linear});
  element->SetHideAnimation({0, true, 1, engine::tween::Ease::Linear});
  UIElementManager::Show("Pause", "Scene-Game");
  EXPECT_EQ(element->GetState(), UIElement::State::Shown);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  UIElementManager::Hide("Pause", "Scene-Game");
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(UIElementTest, DestroyingAnAnimatingElementStopsItsAnimation) {
  UIElementManager::Show("Pause", "Scene-Game");
  // One frame puts the show well short of its 0.25 s, so the panel is destroyed with a tween still
  // running on it.
  h.Step();
  engine::Destroy(panel);
  h.Step(30);  // the animation would still run here; it must not touch the freed element
  EXPECT_EQ(h.GetEngine().Tweens().ActiveCount(), 0u);
}

// The element's button: shrinks while held, springs back on release, even at time scale 0.
TEST_F(UIElementTest, ElementButtonShrinksWhilePressed) {
  // The panel starts inactive and would take no press, so it has to be fully shown before its
  // button is tried.
  UIElementManager::Show("Pause", "Scene-Game");
  h.StepSeconds(SHOW_TIME + 0.02);
  auto* image = uitest::MakeImage(*element, "Back", uitest::Box(0, 0, 100, 100));
  auto* button = image->GetSceneObject().AddComponent<engine::ui::Button>();
  auto* look = image->GetSceneObject().AddComponent<engine::ui::UIElementButton>();
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  // The panel's lower-left corner is at (100,100) and it is scaled 2 about its centre: the
  // button lands at (-150,-150)..(50,50) on screen. Press inside it.
  const engine::Vector2 onBack{25, 25};
  h.PointerDown(onBack);
  // Long enough for the shrink to settle at 0.9; the same wait after the release brings it back to
  // 1.
  h.StepSeconds(0.2);
  EXPECT_TRUE(look->IsPressed());
  EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 0.9f);
  h.PointerUp();
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(clicks, 1);

  // Switched off the way views do it: both components.
  button->SetEnabled(false);
  look->SetEnabled(false);
  // The same press as before now leaves the scale at 1 and the click count where it was.
  h.PointerDown(onBack);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.0f);
  h.PointerUp();
  h.Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
