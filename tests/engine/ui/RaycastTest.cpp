// Raycasts against the UI: what is hit, in which order, and what is never hit.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Vector2;
using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::RaycastResult;
using uitest::Box;

namespace {

// A 750 x 1334 screen, so canvas units are pixels.
//   canvas "Game" (order 0): Panel (0,0)-(750,600), a plain image; Play button (100,100)-(400,300)
//     on it with an Icon child (120,120)-(170,170) and a Label (text) child over the whole button;
//     Badge, a later sibling of Play, at (350,250)-(450,350), overlapping Play's corner.
//   canvas "Popup" (order 10): Dialog (380,200)-(700,500).
//   canvas "Debug" (order 20, ignores raycasts): a full-screen image.
struct RaycastTest : ::testing::Test {
  engine::testing::Harness h;
  std::vector<RaycastResult> hits;

  void SetUp() override {
    h.Boot({});
    auto* game = uitest::MakeCanvas("Game", 0);
    Image* panel = uitest::MakeImage(*game, "Panel", Box(0, 0, 750, 600));
    Image* play = uitest::MakeImage(*panel, "Play", Box(100, 100, 300, 200));
    play->GetSceneObject().AddComponent<engine::ui::Button>();
    uitest::MakeImage(*play, "Icon", Box(20, 20, 50, 50));
    auto* label = engine::ui::CreateUiObject("Label", &play->GetTransform());
    label->Stretch();
    label->GetSceneObject().AddComponent<engine::ui::Text>()->SetText("PLAY");
    uitest::MakeImage(*panel, "Badge", Box(350, 250, 100, 100));

    // Made before Popup but stacked above it by its order.
    auto* debug = uitest::MakeCanvas("Debug", 20);
    debug->SetIgnoresRaycasts(true);
    auto* cover = uitest::MakeImage(*debug, "DebugCover", {});
    cover->GetComponent<engine::ui::RectTransform>()->Stretch();

    auto* popup = uitest::MakeCanvas("Popup", 10);
    uitest::MakeImage(*popup, "Dialog", Box(380, 200, 320, 300));
  }
};

TEST_F(RaycastTest, HitsComeTopmostFirst) {
  struct Case {
    Vector2 point;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{700, 1000}, {}},                                // above the panel: nothing (the debug canvas ignores raycasts)
      {{50, 50}, {"Panel"}},                            // a plain image counts
      {{130, 130}, {"Icon", "Play", "Panel"}},          // child over parent; the text label is not a target
      {{250, 150}, {"Play", "Panel"}},
      {{360, 260}, {"Badge", "Play", "Panel"}},         // the later sibling on top
      {{390, 280}, {"Dialog", "Badge", "Play", "Panel"}},  // the higher canvas on top
      {{600, 450}, {"Dialog", "Panel"}},
  };
  for (const Case& c : cases) {
    EventSystem::Current().RaycastAll(c.point, hits);
    EXPECT_EQ(uitest::Names(hits), c.expected) << c.point.x << "," << c.point.y;
    EXPECT_EQ(EventSystem::Current().RaycastCount(c.point), c.expected.size());
  }
}

TEST_F(RaycastTest, PointerOverUiFollowsThePointer) {
  struct Case {
    Vector2 pointer;
    bool over;
  };
  for (const Case& c : {Case{{700, 1000}, false}, Case{{50, 50}, true}, Case{{250, 150}, true}, Case{{10, 1300}, false}}) {
    h.PointerMove(c.pointer);
    h.Step();
    EXPECT_EQ(EventSystem::Current().IsPointerOverUI(), c.over) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(RaycastTest, ChangingASortOrderRestacksTheCanvases) {
  auto* game = engine::SceneObject::Create("Other")->AddComponent<engine::ui::Canvas>();
  uitest::MakeImage(*game, "Front", Box(385, 250, 100, 100));
  EventSystem::Current().RaycastAll({390, 280}, hits);
  EXPECT_EQ(uitest::Names(hits).front(), "Dialog");
  game->SetSortOrder(15);
  EventSystem::Current().RaycastAll({390, 280}, hits);
  EXPECT_EQ(uitest::Names(hits).front(), "Front");
}

TEST(RaycastExclusionTest, WhatIsSwitchedOffIsNeverHit) {
  struct Case {
    const char* what;
    void (*apply)(Image& image, engine::ui::Canvas& canvas);
  };
  const Case cases[] = {
      {"image component disabled", [](Image& i, engine::ui::Canvas&) { i.SetEnabled(false); }},
      {"object inactive", [](Image& i, engine::ui::Canvas&) { i.GetSceneObject().SetActive(false); }},
      {"parent inactive", [](Image& i, engine::ui::Canvas&) { i.GetTransform().Parent()->GetSceneObject().SetActive(false); }},
      {"raycast target off", [](Image& i, engine::ui::Canvas&) { i.SetRaycastTarget(false); }},
      {"group above blocks no raycasts",
       [](Image& i, engine::ui::Canvas&) {
         i.GetTransform().Parent()->GetSceneObject().AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(false);
       }},
      {"canvas ignores raycasts", [](Image&, engine::ui::Canvas& c) { c.SetIgnoresRaycasts(true); }},
      {"canvas disabled", [](Image&, engine::ui::Canvas& c) { c.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    engine::testing::Harness h;
    h.Boot({});
    auto* canvas = uitest::MakeCanvas("Canvas");
    auto* holder = engine::ui::CreateUiObject("Holder", &canvas->GetTransform());
    holder->Stretch();
    Image* image = uitest::MakeImage(*holder, "Image", Box(0, 0, 100, 100));
    ASSERT_EQ(EventSystem::Current().RaycastCount({50, 50}), 1u) << c.what;
    c.apply(*image, *canvas);
    EXPECT_EQ(EventSystem::Current().RaycastCount({50, 50}), 0u) << c.what;
  }
}

}  // namespace
