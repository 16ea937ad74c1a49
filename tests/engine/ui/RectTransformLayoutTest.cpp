// Layout of rectangles on canvases of different screen shapes: anchors, offsets, pivot and scale,
// in canvas units and in screen pixels.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiSystem.h"

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;
using uitest::Layout;

namespace {

struct ScreenCase {
  int width, height;
  float canvasWidth;  // 1334 units high, the width follows the screen's shape
};

// The canvas widths by hand: width / (height / 1334).
constexpr ScreenCase SCREENS[] = {{750, 1334, 750.0f}, {1080, 2340, 615.69231f}, {1536, 2048, 1000.5f}};

struct LayoutCase {
  const char* what;
  Layout layout;
  Vector2 pivot;
  // Expected canvas rectangle on each screen of SCREENS, in order.
  Rect expected[3];
};

const LayoutCase CASES[] = {
    {"box at the lower-left corner", {{0, 0}, {0, 0}, {10, 20}, {110, 70}}, {0.5f, 0.5f},
     {{10, 20, 100, 50}, {10, 20, 100, 50}, {10, 20, 100, 50}}},
    {"stretched with margins", {{0, 0}, {1, 1}, {20, 30}, {-20, -30}}, {0.5f, 0.5f},
     {{20, 30, 710, 1274}, {20, 30, 575.69231f, 1274}, {20, 30, 960.5f, 1274}}},
    {"bar along the bottom", {{0, 0}, {1, 0}, {0, 0}, {0, 120}}, {0.5f, 0.5f},
     {{0, 0, 750, 120}, {0, 0, 615.69231f, 120}, {0, 0, 1000.5f, 120}}},
    {"box hanging from the upper-right corner", {{1, 1}, {1, 1}, {-210, -110}, {-10, -10}}, {1, 1},
     {{540, 1224, 200, 100}, {405.69231f, 1224, 200, 100}, {790.5f, 1224, 200, 100}}},
    {"box in the right half, anchored at 3/4 across and 1/4 up", {{0.75f, 0.25f}, {0.75f, 0.25f}, {-50, 0}, {50, 80}}, {0, 0},
     {{512.5f, 333.5f, 100, 80}, {411.76923f, 333.5f, 100, 80}, {700.375f, 333.5f, 100, 80}}},
};

class RectTransformLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(RectTransformLayoutTest, RectanglesFollowAnchorsOffsetsAndTheScreenShape) {
  const ScreenCase& screen = SCREENS[GetParam()];
  engine::testing::Harness h(uitest::Screen(screen.width, screen.height));
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  EXPECT_NEAR(engine::ui::Canvas::Size().x, screen.canvasWidth, 1e-3f);
  EXPECT_FLOAT_EQ(engine::ui::Canvas::Size().y, 1334.0f);

  const float pixelsPerUnit = static_cast<float>(screen.height) / 1334.0f;
  for (const LayoutCase& c : CASES) {
    RectTransform* rect = uitest::MakeRect(*canvas, c.what, c.layout);
    rect->SetPivot(c.pivot);
    rect->SetOffsetMin(c.layout.offsetMin);  // the offsets as given, whatever the pivot
    rect->SetOffsetMax(c.layout.offsetMax);
    const Rect& e = c.expected[GetParam()];
    uitest::ExpectRectNear(rect->CanvasRect(), e, 1e-3f, c.what);
    uitest::ExpectRectNear(rect->ScreenRect(), {e.x * pixelsPerUnit, e.y * pixelsPerUnit, e.width * pixelsPerUnit, e.height * pixelsPerUnit},
                           1e-2f, c.what);
  }
  // A full stretch covers exactly the screen in pixels.
  RectTransform* full = engine::ui::CreateUiObject("Full", &canvas->GetTransform());
  full->Stretch();
  uitest::ExpectRectNear(full->ScreenRect(), {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, 1e-2f, "full");
}

TEST_P(RectTransformLayoutTest, ScaleShrinksARectAndItsChildrenAboutItsPivot) {
  const ScreenCase& screen = SCREENS[GetParam()];
  engine::testing::Harness h(uitest::Screen(screen.width, screen.height));
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  const float cx = screen.canvasWidth / 2;

  // A 400 x 400 panel centred on the canvas, at half size: it covers 200 x 200 about the centre.
  RectTransform* panel = uitest::MakeRect(*canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -200}, {200, 200}});
  panel->SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* fill = engine::ui::CreateUiObject("Fill", &panel->GetTransform());
  fill->Stretch();
  RectTransform* corner = uitest::MakeRect(*panel, "Corner", uitest::Box(0, 0, 100, 100));

  uitest::ExpectRectNear(panel->CanvasRect(), {cx - 100, 567, 200, 200}, 1e-3f, "panel");
  uitest::ExpectRectNear(fill->CanvasRect(), {cx - 100, 567, 200, 200}, 1e-3f, "fill");
  uitest::ExpectRectNear(corner->CanvasRect(), {cx - 100, 567, 50, 50}, 1e-3f, "corner");

  // The draw list places the same rectangles as the rect queries.
  corner->GetSceneObject().AddComponent<engine::ui::Image>();
  const auto& items = h.GetEngine().Ui().BuildDrawList().Items();
  ASSERT_EQ(items.size(), 1u);
  uitest::ExpectRectNear(items[0].screenRect, corner->ScreenRect(), 1e-3f, "drawn corner");
}

INSTANTIATE_TEST_SUITE_P(Screens, RectTransformLayoutTest, ::testing::Values(0, 1, 2), [](const auto& param) {
  const ScreenCase& s = SCREENS[param.param];
  return std::to_string(s.width) + "x" + std::to_string(s.height);
});

TEST(RectTransformAccessorTest, AnchoredPositionAndSizeDeltaAreViewsOfTheOffsets) {
  engine::testing::Harness h;
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  RectTransform* rect = engine::ui::CreateUiObject("Rect", &canvas->GetTransform());

  rect->SetPivot({0.25f, 1});
  rect->SetSizeDelta({200, 80});
  rect->SetAnchoredPosition({10, -20});
  // The pivot sits at the anchored position: a quarter across, at the top.
  EXPECT_EQ(rect->OffsetMin(), Vector2(10 - 50, -20 - 80));
  EXPECT_EQ(rect->OffsetMax(), Vector2(10 + 150, -20));

  // Moving the pivot keeps position and size, so the rectangle moves.
  rect->SetPivot({0.5f, 0.5f});
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(10, -20));
  EXPECT_EQ(rect->SizeDelta(), Vector2(200, 80));
  EXPECT_EQ(rect->OffsetMin(), Vector2(-90, -60));

  // Moving one corner changes the size and the position together.
  rect->SetOffsetMax({rect->OffsetMax().x + 40, rect->OffsetMax().y});
  EXPECT_EQ(rect->SizeDelta(), Vector2(240, 80));
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(30, -20));

  // Scale is the Transform's local scale.
  rect->SetLocalScale({0.8f, 0.8f, 0.8f});
  EXPECT_EQ(rect->GetTransform().LocalScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
}

TEST(RectTransformAccessorTest, ARectUnderAPlainObjectUsesTheNearestRectAbove) {
  engine::testing::Harness h;
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  RectTransform* panel = uitest::MakeRect(*canvas, "Panel", uitest::Box(100, 200, 300, 400));
  auto* group = engine::SceneObject::Create("Group", &panel->GetTransform());  // no RectTransform
  RectTransform* inner = engine::ui::CreateUiObject("Inner", &group->GetTransform());
  inner->Stretch();
  uitest::ExpectRectNear(inner->CanvasRect(), {100, 200, 300, 400}, 1e-4f, "inner");
}

}  // namespace
