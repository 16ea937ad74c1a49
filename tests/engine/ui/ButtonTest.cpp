// Clicks through the pointer: press and release over the same button, and the switches that
// keep a button from clicking.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

using engine::Vector2;
using engine::ui::Button;
using uitest::Box;

namespace {

// 750 x 1334: canvas units are pixels. Background (0,0)-(750,1334) is a plain image; button A
// (100,100)-(300,200) with an Icon child (110,110)-(150,150) and a text label; button B
// (400,100)-(600,200).
struct ButtonTest : ::testing::Test {
  engine::testing::Harness h;
  Button* a = nullptr;
  Button* b = nullptr;
  int clicksA = 0, clicksB = 0;

  static constexpr Vector2 ON_A{200, 150};
  static constexpr Vector2 ON_A_ICON{120, 120};
  static constexpr Vector2 ON_B{500, 150};
  static constexpr Vector2 OFF{375, 700};

  void SetUp() override {
    h.Boot({});
    auto* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage(*canvas, "Background", Box(0, 0, 750, 1334));
    a = uitest::MakeImage(*canvas, "A", Box(100, 100, 200, 100))->GetSceneObject().AddComponent<Button>();
    uitest::MakeImage(*a, "Icon", Box(10, 10, 40, 40));
    auto* label = engine::ui::CreateUiObject("Label", &a->GetTransform());
    label->Stretch();
    label->GetSceneObject().AddComponent<engine::ui::Text>()->SetText("A");
    b = uitest::MakeImage(*canvas, "B", Box(400, 100, 200, 100))->GetSceneObject().AddComponent<Button>();
    a->OnClick().AddListener([this] { ++clicksA; });
    b->OnClick().AddListener([this] { ++clicksB; });
  }

  // Press at the first point, move through the others while held, release at the last.
  void Gesture(std::initializer_list<Vector2> path) {
    auto it = path.begin();
    h.PointerDown(*it);
    h.Step();
    for (++it; it != path.end(); ++it) {
      h.PointerMove(*it);
      h.Step();
    }
    h.PointerUp();
    h.Step();
  }
};

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverThePressedButton) {
  struct Case {
    const char* what;
    std::vector<Vector2> path;
    int expectedA, expectedB;
  };
  const Case cases[] = {
      {"press and release on A", {ON_A, ON_A}, 1, 0},
      {"a press on A's icon clicks A", {ON_A_ICON, ON_A_ICON}, 1, 0},
      {"icon press, release on A itself", {ON_A_ICON, ON_A}, 1, 0},
      {"press on A, release off it", {ON_A, OFF}, 0, 0},
      {"press off, release on A", {OFF, ON_A}, 0, 0},
      {"press on B, release on A", {ON_B, ON_A}, 0, 0},
      {"press on A, away and back", {ON_A, OFF, ON_B, ON_A}, 1, 0},
  };
  for (const Case& c : cases) {
    clicksA = clicksB = 0;
    auto it = c.path.begin();
    h.PointerDown(*it);
    h.Step();
    EXPECT_EQ(clicksA + clicksB, 0) << c.what << ": no click on the press";
    for (++it; it != c.path.end(); ++it) {
      h.PointerMove(*it);
      h.Step();
    }
    h.PointerUp();
    h.Step();
    EXPECT_EQ(clicksA, c.expectedA) << c.what;
    EXPECT_EQ(clicksB, c.expectedB) << c.what;
  }
}

TEST_F(ButtonTest, ADisabledOrNonInteractableButtonDoesNotClick) {
  a->SetEnabled(false);
  Gesture({ON_A, ON_A});
  Gesture({ON_A_ICON, ON_A_ICON});
  EXPECT_EQ(clicksA, 0);

  a->SetEnabled(true);
  a->SetInteractable(false);
  Gesture({ON_A, ON_A});
  EXPECT_EQ(clicksA, 0);

  a->SetInteractable(true);
  Gesture({ON_A, ON_A});
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, HoldingThePointerClicksOncePerPressAndRelease) {
  h.PointerDown(ON_A);
  h.Step(10);
  EXPECT_TRUE(a->IsPressed());
  h.PointerUp();
  h.Step(10);
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, AButtonHiddenByItsClickHandlerGetsNoMoreEvents) {
  // The view pattern: a click hides the panel the button is on.
  a->OnClick().AddListener([this] { a->GetSceneObject().SetActive(false); });
  Gesture({ON_A, ON_A});
  Gesture({ON_A, ON_A});  // now hits the background only
  EXPECT_EQ(clicksA, 1);
}

}  // namespace
