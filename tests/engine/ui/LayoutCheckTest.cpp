// The layout check on hand-made screens: buttons apart and inside the safe area pass; a button
// off the edge, two buttons over each other, a text over a kept-clear rectangle each count once;
// a fading menu's buttons and disabled ones are not counted. Texts are measured with a made-up
// font whose glyphs are 10 pixels square, so the expected bounds are easy to work out.
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/render/gl/SdfTextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/gl/TestFont.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using engine::Rect;
using uitest::Box;

// The design screen is 750 x 1334 pixels: one canvas unit is one pixel.
class LayoutCheckTest : public ::testing::Test {
 protected:
  engine::testing::Harness h{{}};
  engine::gl::SdfFont font = gltest::TestFont();
  engine::gl::SdfTextMeasure measure{font};
  engine::ui::Canvas* canvas = nullptr;

  void SetUp() override {
    h.Boot({});
    canvas = uitest::MakeCanvas("Canvas");
  }
  engine::ui::Button* MakeButton(const char* name, const uitest::Layout& layout) {
    auto* image = uitest::MakeImage(*canvas, name, layout);
    return image->GetSceneObject().AddComponent<engine::ui::Button>();
  }
  engine::ui::Text* MakeText(const char* name, const uitest::Layout& layout, const char* text) {
    auto* label = uitest::MakeRect(*canvas, name, layout)->GetSceneObject().AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(10);
    return label;
  }
  std::size_t Check(engine::ui::LayoutCheck& check, Rect safe = {0, 0, 750, 1334}) {
    h.Step();
    return check.Check(h.GetEngine().Ui().BuildDrawList(), {0, 0, 750, 1334}, safe, &measure);
  }
};

TEST_F(LayoutCheckTest, ATidyScreenPasses) {
  MakeButton("A", Box(100, 100, 200, 80));
  MakeButton("B", Box(100, 200, 200, 80));
  MakeText("Label", Box(100, 400, 300, 20), "ABC");
  engine::ui::LayoutCheck check;
  EXPECT_EQ(Check(check), 0u);
}

TEST_F(LayoutCheckTest, EachKindOfFaultIsFoundAndNamed) {
  {
    SCOPED_TRACE("a button past the right edge");
    auto* b = MakeButton("Off", Box(700, 100, 200, 80));
    engine::ui::LayoutCheck check;
    ASSERT_EQ(Check(check), 1u);
    EXPECT_EQ(check.FindingAt(0).problem, engine::ui::LayoutCheck::Problem::OutsideSafeArea);
    EXPECT_EQ(check.FindingAt(0).first, b->GetSceneObject().GetComponent<engine::ui::Image>());
    engine::Destroy(&b->GetSceneObject());
  }
  {
    SCOPED_TRACE("a button under a notch");
    auto* b = MakeButton("Top", Box(100, 1250, 200, 80));
    engine::ui::LayoutCheck check;
    EXPECT_EQ(Check(check, {0, 0, 750, 1234}), 1u);
    engine::Destroy(&b->GetSceneObject());
  }
  {
    SCOPED_TRACE("two buttons over each other");
    auto* a = MakeButton("A", Box(100, 100, 200, 80));
    auto* b = MakeButton("B", Box(150, 150, 200, 80));
    engine::ui::LayoutCheck check;
    ASSERT_EQ(Check(check), 1u);
    EXPECT_EQ(check.FindingAt(0).problem, engine::ui::LayoutCheck::Problem::Overlap);
    engine::Destroy(&a->GetSceneObject());
    engine::Destroy(&b->GetSceneObject());
  }
  {
    SCOPED_TRACE("a text over what must stay clear, by its drawn width, not its rectangle");
    MakeText("Label", Box(100, 400, 600, 20), "ABC");  // drawn 30 wide, from 100
    engine::ui::LayoutCheck check;
    h.Step();
    check.KeepClear({140, 390, 50, 50});  // right of the drawn text, inside its rectangle
    EXPECT_EQ(check.Check(h.GetEngine().Ui().BuildDrawList(), {0, 0, 750, 1334}, {0, 0, 750, 1334}, &measure), 0u);
    check.KeepClear({110, 390, 50, 50});
    ASSERT_EQ(check.Check(h.GetEngine().Ui().BuildDrawList(), {0, 0, 750, 1334}, {0, 0, 750, 1334}, &measure), 1u);
    EXPECT_EQ(check.FindingAt(0).problem, engine::ui::LayoutCheck::Problem::OverKeepClear);
  }
}

TEST_F(LayoutCheckTest, FadingAndDisabledButtonsAreNotCounted) {
  auto* fading = uitest::MakeRect(*canvas, "Fading", Box(0, 0, 750, 1334));
  fading->GetSceneObject().AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
  auto* a = uitest::MakeImage(*fading, "A", Box(100, 100, 200, 80));
  a->GetSceneObject().AddComponent<engine::ui::Button>();
  MakeButton("B", Box(150, 150, 200, 80));
  auto* off = MakeButton("Off", Box(700, 500, 200, 80));
  off->SetEnabled(false);
  engine::ui::LayoutCheck check;
  EXPECT_EQ(Check(check), 0u);
}

TEST_F(LayoutCheckTest, KeptClearRectanglesLastOneFrame) {
  MakeButton("A", Box(100, 100, 200, 80));
  engine::ui::LayoutCheck check;
  check.KeepClear({150, 120, 20, 20});
  EXPECT_EQ(Check(check), 0u) << "asked for in the frame before";
}

// Texts too wide for their rectangles shrink until they fit (down to their smallest size).
TEST(TextFit, ShrinksToTheWidthAndStopsAtTheSmallestSize) {
  engine::gl::SdfFont font = gltest::TestFont();
  engine::gl::SdfTextMeasure measure(font);
  constexpr auto centre = engine::ui::TextAlignment::MiddleCenter;
  EXPECT_FLOAT_EQ(engine::ui::FitLineHeight(measure, "ABC", {0, 0, 60, 20}, 10, 5, centre), 10) << "fits already";
  EXPECT_NEAR(engine::ui::FitLineHeight(measure, "ABCABC", {0, 0, 30, 20}, 10, 2, centre), 5, 0.3f) << "60 wide at 10";
  EXPECT_FLOAT_EQ(engine::ui::FitLineHeight(measure, "ABCABC", {0, 0, 30, 20}, 10, 8, centre), 8) << "no smaller than asked";
  // Two words wrap onto two lines where they fit the height, and shrink where they do not.
  EXPECT_FLOAT_EQ(engine::ui::FitLineHeight(measure, "ABC ABC", {0, 0, 40, 20}, 10, 2, centre), 10);
  EXPECT_NEAR(engine::ui::FitLineHeight(measure, "ABC ABC", {0, 0, 40, 12}, 10, 2, centre), 6, 0.3f) << "two lines of 6";
}

// A view that needs 750 units keeps them on a narrower screen, scaled to cover it exactly.
TEST(ScaleToFitTest, KeepsTheDesignWidthOnANarrowScreen) {
  engine::testing::HarnessOptions o;
  o.width = 1080;
  o.height = 2340;  // 615.7 canvas units wide
  engine::testing::Harness h(o);
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  auto* view = uitest::MakeRect(*canvas, "View", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
  auto* fit = view->GetSceneObject().AddComponent<engine::ui::ScaleToFit>();
  fit->SetMinimumSize({750, 1100});
  auto* button = uitest::MakeImage(*view, "Wide", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-375, -50}, {375, 50}});
  h.Step();
  const float width = engine::ui::Canvas::Size().x;
  EXPECT_NEAR(fit->FitScale(), width / 750.0f, 1e-4f);
  uitest::ExpectRectNear(view->CanvasRect(), {0, 0, width, 1334}, 0.01f, "the view covers the canvas");
  const Rect wide = button->GetSceneObject().GetComponent<engine::ui::RectTransform>()->CanvasRect();
  EXPECT_NEAR(wide.x, 0, 0.01f);
  EXPECT_NEAR(wide.width, width, 0.01f) << "the design-wide part spans the narrow screen exactly";
}

// Like with like on one canvas only: a dialog's button and text over the menu's beneath them
// (another canvas) are a window above the game, not a broken layout; the same on one canvas are.
TEST_F(LayoutCheckTest, OverlapsCountWithinOneCanvasOnly) {
  MakeButton("MenuButton", Box(100, 100, 200, 80));
  MakeText("MenuText", Box(100, 400, 300, 20), "ABC");
  engine::ui::Canvas* dialog = uitest::MakeCanvas("Dialog", 10);
  uitest::MakeImage(*dialog, "DialogButton", Box(150, 150, 200, 80))->GetSceneObject().AddComponent<engine::ui::Button>();
  auto* dialogText = uitest::MakeRect(*dialog, "DialogText", Box(110, 400, 300, 20))->GetSceneObject().AddComponent<engine::ui::Text>();
  dialogText->SetText("ABC");
  dialogText->SetFontSize(10);
  engine::ui::LayoutCheck check;
  EXPECT_EQ(Check(check), 0u);
  // Another button on the menu's own canvas, under its first one, is an overlap.
  MakeButton("MenuButton2", Box(150, 150, 200, 80));
  ASSERT_EQ(Check(check), 1u);
  EXPECT_EQ(check.FindingAt(0).problem, engine::ui::LayoutCheck::Problem::Overlap);
}

}  // namespace
