// A press on an object in the 3D world drives its animators: only a new press, only on the
// object's collider as the main camera sees it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "game/run/AnimationParamButton.h"

namespace {

using engine::Vector2;

struct PressCase {
  const char* what;
  Vector2 heldAt;   // where the pointer is already held before (negative: not held)
  Vector2 pressAt;  // where it is pressed (or moved to, when already held)
  bool writes;
};

// The default screen is 750 x 1334; the box sits straight ahead of the camera, in the middle.
const PressCase CASES[] = {
    {"press at the screen centre", {-1, -1}, {375, 667}, true},
    {"press just inside the box's image", {-1, -1}, {375 + 60, 667 - 60}, true},
    {"press at the lower-left corner", {-1, -1}, {5, 5}, false},
    {"press at the upper-right corner", {-1, -1}, {745, 1329}, false},
    {"held at a corner, then slid onto the box", {5, 5}, {375, 667}, false},
};

TEST(AnimationParamButtonTest, ANewPressOnTheColliderSetsTheParameterOnEveryAnimator) {
  for (const PressCase& c : CASES) {
    SCOPED_TRACE(c.what);
    engine::testing::Harness h;
    h.Boot({});

    engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
    eye->GetTransform().SetPosition({0, 0, -5});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetMain(true);

    engine::SceneObject* box = engine::SceneObject::Create("Button");
    box->AddComponent<engine::BoxCollider>();
    auto* first = engine::SceneObject::Create("First")->AddComponent<engine::Animator>();
    auto* second = engine::SceneObject::Create("Second")->AddComponent<engine::Animator>();
    first->AddInteger("Mode", 0);
    second->AddInteger("Mode", 0);
    auto* button = box->AddComponent<snowlark::AnimationParamButton>();
    button->animator = {first, second};
    button->int_name = "Mode";
    button->event_value = 7;
    h.Step();

    if (c.heldAt.x >= 0) {
      h.PointerDown(c.heldAt);
      h.Step(2);
      h.PointerMove(c.pressAt);
    } else {
      h.PointerDown(c.pressAt);
    }
    h.Step(2);

    const int expected = c.writes ? 7 : 0;
    EXPECT_EQ(first->GetInteger("Mode"), expected);
    EXPECT_EQ(second->GetInteger("Mode"), expected);
  }
}

}  // namespace
