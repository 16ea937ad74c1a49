/*
 * Checks the debug overlay's canvas, which turns each frame's draw calls into UI elements that it
 * reuses. A test first calls Open, which builds the overlay in a scene, finds the canvas through
 * the DebugManager and switches it on. Draws then take elements in order from the start of the
 * lists, and a stepped frame hides those that were not drawn again. The lists therefore grow to
 * the size of the busiest frame and go no further.
 */
#include "game/debug/CUICanvas.h"

#include <gtest/gtest.h>

#include "engine/app/MemoryStats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/CUILabel.h"
#include "game/debug/CUIPlane.h"
#include "game/debug/DebugManager.h"
#include "game/scenes/DebugOverlay.h"

using snowlark::CUICanvas;
using snowlark::CUILabel;
using snowlark::CUIPlane;

namespace {

constexpr engine::Color WHITE{1, 1, 1, 1};

// The canvas pointer is null until Open has run, and it belongs to the scene, not to the fixture.
struct CUICanvasTest : ::testing::Test {
  engine::testing::Harness h;
  CUICanvas* canvas = nullptr;

  // The overlay as the service scene builds it, with the templates swapped if a test asks.
  void Open(void (*adjust)(CUICanvas&) = nullptr) {
    // The scene's builder below captures nothing, so the adjustment reaches it through a static.
    // It is assigned on every Open, so one test's change does not carry over into the next.
    static void (*s_adjust)(CUICanvas&);
    s_adjust = adjust;
    h.GetEngine().RegisterScene("Overlay", [](engine::Scene&) {
      snowlark::scenes::BuildDebugOverlay();
      // Runs while the scene is being built, so swapped templates are in place before the canvas
      // has started or drawn anything.
      if (s_adjust) s_adjust(*engine::FindFirstObjectByType<snowlark::DebugManager>()->GetCUICanvas());
    });
    h.Boot({"Overlay"});
    h.Step();
    snowlark::DebugManager* manager = engine::FindFirstObjectByType<snowlark::DebugManager>();
    ASSERT_NE(manager, nullptr);
    canvas = manager->GetCUICanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->GetSceneObject().SetActive(true);  // a release build leaves it off, as nothing there draws
    h.Step();  // the canvas's start
  }

  // Looks at each element's own active flag, whatever its parents are set to, and passes over
  // empty references.
  template <class Element>
  static int CountShown(const std::vector<engine::Ref<Element>>& elements) {
    int n = 0;
    for (const auto& e : elements)
      if (e && e->GetSceneObject().ActiveSelf()) ++n;
    return n;
  }
};

TEST_F(CUICanvasTest, ThreeLabelsThenOneKeepsTheOthersHidden) {
  Open();
  for (int i = 0; i < 3; ++i) canvas->DrawLabelLine(0, i, WHITE, "line");
  h.Step();
  ASSERT_EQ(canvas->Labels().size(), 3u);
  EXPECT_EQ(CountShown(canvas->Labels()), 3);
  // Kept as a plain pointer to show further down that the very same element is used again, not an
  // equal new one.
  CUILabel* first = canvas->Labels()[0].Get();
  canvas->DrawLabelLine(0, 0, WHITE, "only");
  h.Step();
  // Still three: the two labels not drawn this frame are hidden and kept for later.
  ASSERT_EQ(canvas->Labels().size(), 3u);
  EXPECT_EQ(canvas->Labels()[0].Get(), first);  // the same element reused for the first draw
  EXPECT_TRUE(canvas->Labels()[0]->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(canvas->Labels()[1]->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(canvas->Labels()[2]->GetSceneObject().ActiveSelf());
  EXPECT_EQ(canvas->Labels()[0]->GetComponent<engine::ui::Text>()->GetText(), "only");
}

TEST_F(CUICanvasTest, AFrameWithoutDrawsHidesEverythingAndMakesNothing) {
  Open();
  // Elements are made on demand, so frames without draws leave both lists empty.
  h.Step(2);
  EXPECT_TRUE(canvas->Labels().empty());
  EXPECT_TRUE(canvas->Planes().empty());
  canvas->DrawPlane(0, 0, 10, 10, WHITE);
  canvas->DrawLabel(0, 0, WHITE, "x");
  h.Step();
  // The first step is the frame that was drawn; this second one has no draws and must hide
  // everything, while the plane stays in the list.
  h.Step();
  EXPECT_EQ(CountShown(canvas->Planes()), 0);
  EXPECT_EQ(CountShown(canvas->Labels()), 0);
  EXPECT_EQ(canvas->Planes().size(), 1u);
}

TEST_F(CUICanvasTest, ThreeHundredPlanesGrowTheListAndAllShow) {
  Open();
  for (int i = 0; i < 300; ++i) canvas->DrawPlane(static_cast<float>(i), 0, 4, 4, WHITE);
  h.Step();
  ASSERT_EQ(canvas->Planes().size(), 300u);
  EXPECT_EQ(CountShown(canvas->Planes()), 300);
  const auto* rect = canvas->Planes()[299]->GetComponent<engine::ui::RectTransform>();
  // The last plane sits at its own x of 299, so growing the list did not mix up the elements or
  // lose the link to them.
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 299.0f);
}

TEST_F(CUICanvasTest, PlacesElementsWithYDownward) {
  Open();
  struct LineCase {
    int column, line;
    engine::Vector2 expected;
  };
  const LineCase lines[] = {{0, 0, {0, 8}}, {2, 3, {22, -64}}, {1, -1, {11, 32}}};
  for (const LineCase& c : lines) canvas->DrawLabelLine(c.column, c.line, WHITE, "t");
  canvas->DrawLabel(5.5f, 10.25f, WHITE, "free");
  canvas->DrawPlane(3, 7, 40, 20, engine::Color{0.2f, 0.2f, 0.2f, 0.9f});
  // No frame is stepped before this: a draw call places its element at once.
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const engine::Vector2 p = canvas->Labels()[i]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    EXPECT_FLOAT_EQ(p.x, lines[i].expected.x) << i;
    EXPECT_FLOAT_EQ(p.y, lines[i].expected.y) << i;
  }
  const engine::Vector2 free = canvas->Labels()[3]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
  EXPECT_FLOAT_EQ(free.x, 5.5f);
  // Free labels carry the same 8 upward as the lines do; planes do not, so y 7 simply becomes -7
  // below.
  EXPECT_FLOAT_EQ(free.y, 8 - 10.25f);
  const auto* plane = canvas->Planes()[0]->GetComponent<engine::ui::RectTransform>();
  EXPECT_FLOAT_EQ(plane->AnchoredPosition().y, -7.0f);
  EXPECT_FLOAT_EQ(plane->SizeDelta().x, 40.0f);
  EXPECT_FLOAT_EQ(plane->SizeDelta().y, 20.0f);
}

TEST_F(CUICanvasTest, TheBusiestFrameOverNothingMoreIsMadeOrAllocated) {
  // Without the counting allocator a difference of 0 would prove nothing, so the test is skipped,
  // not passed.
  if (!engine::memory::IsCounting()) GTEST_SKIP() << "no counting allocator in this build";
  Open();
  auto drawFrame = [&] {
    for (int i = 0; i < 40; ++i) canvas->DrawPlane(static_cast<float>(i), 0, 4, 4, WHITE);
    // The text has 18 characters, more than some standard libraries keep inside a string object,
    // so building a new string from it each frame would show up as an allocation there.
    for (int i = 0; i < 12; ++i) canvas->DrawLabelLine(0, i, WHITE, "HEAP:123.4/567.8MB");
    h.Step();
  };
  // Two frames to warm up: the first makes the 40 planes and 12 labels, the second already reuses
  // them. Only what is allocated after that counts.
  drawFrame();
  drawFrame();
  const std::size_t objects = h.GetEngine().LiveObjectCount();
  const uint64_t before = engine::memory::OurAllocationCount();
  for (int frame = 0; frame < 10; ++frame) drawFrame();
  EXPECT_EQ(engine::memory::OurAllocationCount() - before, 0u);
  EXPECT_EQ(h.GetEngine().LiveObjectCount(), objects);
}

TEST_F(CUICanvasTest, MissingOrBrokenTemplatesSkipTheDrawAndMakeNothingMore) {
  Open([](CUICanvas& c) {
    // The plane template is empty, while the label template does produce an object, but one
    // without a CUILabel on it. The two fail at different points.
    c._cuiPlanePrefab = {};  // missing
    c._cuiLabelPrefab = {"NoLabel", [](engine::Transform* parent) { return engine::SceneObject::Create("NoLabel", parent); }};
  });
  // Taken after Open, so the overlay's own objects are part of the baseline.
  const std::size_t objects = h.GetEngine().LiveObjectCount();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(canvas->CreatePlane(), nullptr);
    canvas->DrawPlane(0, 0, 1, 1, WHITE);
    canvas->DrawLabelLine(0, 0, WHITE, "x");
    canvas->DrawLabel(0, 0, WHITE, "y");
    h.Step();
  }
  EXPECT_EQ(canvas->CurrentLabel(), nullptr);
  // A failed draw may leave one empty slot, but three frames of failures must not add one each.
  EXPECT_LE(canvas->Planes().size(), 1u);
  EXPECT_LE(canvas->Labels().size(), 1u);
  // The one object the broken label template made was destroyed again.
  EXPECT_EQ(h.GetEngine().LiveObjectCount(), objects);
}

TEST_F(CUICanvasTest, TheOverlayCanvasIsAboveEveryOtherAndNeverHit) {
  Open();
  const auto* ui = canvas->GetComponent<engine::ui::Canvas>();
  ASSERT_NE(ui, nullptr);
  // The largest signed 16-bit value, which puts the overlay on top. Ignoring raycasts keeps that
  // top layer from taking touches meant for the game below.
  EXPECT_EQ(ui->SortOrder(), 32767);
  EXPECT_TRUE(ui->IgnoresRaycasts());
}

// Each element takes the colour it is drawn in, frame after frame: the overlay's dark background
// and its light bars are the same kind of plane.
TEST_F(CUICanvasTest, PlanesAndLabelsTakeTheColoursTheyAreDrawnIn) {
  Open();
  const engine::Color dark{0.2f, 0.2f, 0.2f, 0.9f}, light{0.8f, 0.8f, 0.8f, 1.0f};
  canvas->DrawPlane(0, 0, 10, 10, dark);
  canvas->DrawPlane(0, 0, 10, 10, light);
  canvas->DrawLabelLine(0, 0, light, "FPS");
  h.Step();
  ASSERT_EQ(canvas->Planes().size(), 2u);
  EXPECT_EQ(canvas->Planes()[0]->GetComponent<engine::ui::Image>()->GetColor(), dark);
  EXPECT_EQ(canvas->Planes()[1]->GetComponent<engine::ui::Image>()->GetColor(), light);
  EXPECT_EQ(canvas->Labels()[0]->GetComponent<engine::ui::Text>()->GetColor(), light);
  // Slot 0 was dark in the last frame and is drawn light now, and the label goes the other way. A
  // colour set only when an element is made would fail here.
  canvas->DrawPlane(0, 0, 10, 10, light);
  canvas->DrawLabelLine(0, 0, dark, "FPS");
  h.Step();
  EXPECT_EQ(canvas->Planes()[0]->GetComponent<engine::ui::Image>()->GetColor(), light);
  EXPECT_EQ(canvas->Labels()[0]->GetComponent<engine::ui::Text>()->GetColor(), dark);
}

}  // namespace
