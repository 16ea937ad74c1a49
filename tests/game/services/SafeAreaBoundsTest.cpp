// Fitting UI rectangles into the safe area on notched and plain screens, portrait and landscape.
// The expected layouts are worked out here in double precision from the fitting rules, and
// checked against what the rectangle shows on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/services/SafeAreaBounds.h"
#include "game/services/ScreenMonitor.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Gives a canvas rectangle the anchors and offsets of each screen in a table, adds SafeAreaBounds
// to it and compares the scale, anchors and offsets it ends up with against Reference. Reference
// has two branches: scaled cases shrink the rectangle about its middle and adjust the offsets, the
// others only clamp the anchors. Each test builds a Harness for its screen, boots it and calls
// ScreenMonitor::Init before adding the component. The screen figures outlive a test, so the
// fixture takes them again afterwards.
struct FitCase {
  const char* what;
  int width, height;
  Rect safeArea;  // zero size: the whole screen
  Vector2 anchorMin, anchorMax;
  Vector2 offsetMin, offsetMax;  // as the scene set them
  bool scaled;                   // the scale-fit rule applies (else the anchors are clamped)
};

constexpr Vector2 ZERO{0, 0};
constexpr Vector2 ONE{1, 1};

// The scaled cases have a safe area shorter than the screen and anchors at full stretch, give or
// take a tiny margin: 5e-6 off still counts, 2e-5 does not. A safe area of full height takes the
// clamping branch even when the anchors are stretched.
const FitCase CASES[] = {
    {"design screen, stretched", 750, 1334, {}, ZERO, ONE, {10, 20}, {-30, -40}, false},
    {"design screen, box inside", 750, 1334, {}, {0.25f, 0.3f}, {0.75f, 0.6f}, {-5, -5}, {5, 5}, false},
    {"side insets at full height, stretched", 1125, 2436, {60, 0, 1005, 2436}, ZERO, ONE, {0, 0}, {0, 0}, false},
    {"side insets at full height, box over the left edge", 1125, 2436, {60, 0, 1005, 2436}, {0.02f, 0.1f}, {0.5f, 0.9f}, {1, 2}, {3, 4},
     false},
    {"notched portrait, stretched", 1125, 2436, {0, 102, 1125, 2202}, ZERO, ONE, {0, 0}, {0, 0}, true},
    {"notched portrait, stretched with margins", 1125, 2436, {0, 102, 1125, 2202}, ZERO, ONE, {5, 6}, {-7, -8}, true},
    {"notched portrait with side insets, stretched", 1080, 2340, {40, 80, 1000, 2140}, ZERO, ONE, {0, 0}, {0, 0}, true},
    {"notched portrait, anchors off the full stretch by 5e-6", 1125, 2436, {0, 102, 1125, 2202}, {5e-6f, 0}, {1, 1 - 5e-6f}, {0, 0},
     {0, 0}, true},
    {"notched portrait, anchors off the full stretch by 2e-5", 1125, 2436, {0, 102, 1125, 2202}, {2e-5f, 0}, ONE, {0, 0}, {0, 0}, false},
    {"notched portrait, anchors beyond the screen", 1125, 2436, {0, 102, 1125, 2202}, {-0.1f, -0.2f}, {0.5f, 1.5f}, {0, 0}, {0, 0},
     false},
    {"notched landscape, stretched", 2436, 1125, {132, 63, 2172, 1062}, ZERO, ONE, {0, 0}, {0, 0}, true},
    {"landscape notch on the left only, stretched", 2436, 1125, {132, 0, 2304, 1104}, ZERO, ONE, {2, 3}, {-4, -5}, true},
    {"landscape, safe area centred in proportion (no gaps to share)", 2000, 1000, {250, 125, 1500, 750}, ZERO, ONE, {0, 0}, {0, 0},
     true},
};

// Index 0 is x and index 1 is y. The one scale is expected on all three axes.
struct Expected {
  double scale;
  double anchorMin[2], anchorMax[2];
  double offsetMin[2], offsetMax[2];
};

// Part of `share` in proportion part : total, nothing when the total is (next to) zero.
double Share(double part, double share, double total) { return std::abs(total) < 1e-9 ? 0.0 : part * share / total; }
double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

Expected Reference(const FitCase& c, const Rect& area) {
  const double sx = c.width, sy = c.height;
  const double rx = area.x, ry = area.y, rw = area.width, rh = area.height;
  Expected e{};
  if (!c.scaled) {
    // The 0.5 the test leaves on the rectangle must become 1 here, so clamped cases also check
    // that the scale is reset.
    e.scale = 1;
    // With a 60 pixel inset on a screen 1125 wide the lower limit is 60 / 1125 = 0.0533, so an
    // anchor at 0.02 moves there while one at 0.5 stays. The offsets are kept as they were.
    e.anchorMin[0] = Clamp(c.anchorMin.x, rx / sx, (rx + rw) / sx);
    e.anchorMin[1] = Clamp(c.anchorMin.y, ry / sy, (ry + rh) / sy);
    e.anchorMax[0] = Clamp(c.anchorMax.x, rx / sx, (rx + rw) / sx);
    e.anchorMax[1] = Clamp(c.anchorMax.y, ry / sy, (ry + rh) / sy);
    e.offsetMin[0] = c.offsetMin.x, e.offsetMin[1] = c.offsetMin.y;
    e.offsetMax[0] = c.offsetMax.x, e.offsetMax[1] = c.offsetMax.y;
    return e;
  }
  // k shrinks the full height to the safe height, and q turns pixels into canvas units for a
  // canvas 1334 units tall. With 2202 safe pixels out of 2436, k is about 0.904 and q about 0.548.
  const double k = rh / sy, q = 1334.0 / sy;
  // Shrinking about the middle frees this much on each side: 54.03 pixels across and 117 up and
  // down for that same 1125 x 2436 phone.
  const double mx = (1 - k) * sx / 2, my = (1 - k) * sy / 2;
  // How far the safe edge lies inside the shrunk edge. A negative value means the shrunk rectangle
  // stops short and has to grow: -54.03 on both sides when there are no side insets.
  const double left = rx - mx, right = sx - rx - rw - mx;
  // These two cancel out, because 2 * my equals sy - rh: 102 - 117 = -15 at the bottom and 15 at
  // the top.
  const double bottom = ry - my, top = sy - ry - rh - my;
  double l, r, b, t;
  if (sy < sx) {
    // The size is set before the scale applies, so the safe width is divided by k. For 2436 x 1125
    // with a safe area of 2172 x 1062, 2436 - 2172 / 0.944 is about 135.15 pixels or 160.26 units,
    // split evenly because both side gaps are equal.
    const double extra = q * (sx - rw / k);
    l = Share(left, extra, left + right), r = Share(right, extra, left + right);
    // As opposite numbers, b and t move the rectangle without changing its height, in that example
    // 63 - 31.5 = 31.5 pixels upwards.
    b = q * bottom, t = q * top;
  } else {
    // rh / k gives sy back, so there is nothing to share out vertically in portrait. The zero
    // check in Share keeps this from becoming a division of zero by zero.
    const double extra = q * (sy - rh / k);
    l = q * left, r = q * right;
    b = Share(bottom, extra, bottom + top), t = Share(top, extra, bottom + top);
  }
  e.scale = k;
  e.anchorMin[0] = c.anchorMin.x, e.anchorMin[1] = c.anchorMin.y;
  e.anchorMax[0] = c.anchorMax.x, e.anchorMax[1] = c.anchorMax.y;
  e.offsetMin[0] = c.offsetMin.x + l, e.offsetMin[1] = c.offsetMin.y + b;
  // An inset lowers the max offsets but raises the min ones, hence the opposite sign.
  e.offsetMax[0] = c.offsetMax.x - r, e.offsetMax[1] = c.offsetMax.y - t;
  return e;
}

class SafeAreaBoundsTest : public ::testing::Test {
 protected:
  // Later tests expect the figures of the design screen.
  void TearDown() override {
    // The test body's own harness is already destroyed here; this one has to stay alive while Init
    // runs.
    engine::testing::Harness design;
    snowlark::ScreenMonitor::Init();
  }
};

TEST_F(SafeAreaBoundsTest, FitsTheRectangleOnceWhenCreated) {
  constexpr double ANCHOR_TOLERANCE = 1e-6;
  constexpr double OFFSET_TOLERANCE = 1e-3;  // canvas units
  for (const FitCase& c : CASES) {
    SCOPED_TRACE(c.what);
    engine::testing::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    options.safeArea = c.safeArea;
    engine::testing::Harness h(options);
    h.Boot({});
    // Repeated in every pass, because each case has its own screen size.
    snowlark::ScreenMonitor::Init();
    const Rect area = c.safeArea.width > 0 ? c.safeArea : Rect{0, 0, float(c.width), float(c.height)};

    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
    engine::ui::RectTransform* rect = engine::ui::CreateUiObject("Views", &canvas->GetTransform());
    rect->SetAnchorMin(c.anchorMin);
    rect->SetAnchorMax(c.anchorMax);
    rect->SetOffsetMin(c.offsetMin);
    rect->SetOffsetMax(c.offsetMax);
    rect->SetLocalScale({0.5f, 0.5f, 0.5f});  // whatever the scene left is replaced
    // Added last, once the scene's values are in place. The results are read with no frame step in
    // between, so the fitting has to happen while the component is being added.
    rect->GetSceneObject().AddComponent<snowlark::SafeAreaBounds>();

    const Expected e = Reference(c, area);
    const engine::Vector3 scale = rect->LocalScale();
    EXPECT_NEAR(scale.x, e.scale, 1e-6);
    EXPECT_NEAR(scale.y, e.scale, 1e-6);
    EXPECT_NEAR(scale.z, e.scale, 1e-6);
    EXPECT_NEAR(rect->AnchorMin().x, e.anchorMin[0], ANCHOR_TOLERANCE);
    EXPECT_NEAR(rect->AnchorMin().y, e.anchorMin[1], ANCHOR_TOLERANCE);
    EXPECT_NEAR(rect->AnchorMax().x, e.anchorMax[0], ANCHOR_TOLERANCE);
    EXPECT_NEAR(rect->AnchorMax().y, e.anchorMax[1], ANCHOR_TOLERANCE);
    EXPECT_NEAR(rect->OffsetMin().x, e.offsetMin[0], OFFSET_TOLERANCE);
    EXPECT_NEAR(rect->OffsetMin().y, e.offsetMin[1], OFFSET_TOLERANCE);
    EXPECT_NEAR(rect->OffsetMax().x, e.offsetMax[0], OFFSET_TOLERANCE);
    EXPECT_NEAR(rect->OffsetMax().y, e.offsetMax[1], OFFSET_TOLERANCE);

    // What the screen shows: a stretched rectangle scaled to fit is as tall as the safe area, and
    // in landscape it also sits exactly in the safe area's rows and is exactly its width.
    const bool plainStretch = c.offsetMin == ZERO && c.offsetMax == ZERO && c.anchorMin == ZERO && c.anchorMax == ONE;
    // Margins or other anchors would shift the shown rectangle away from the safe area, so only
    // the plain stretch can be compared with it directly.
    if (plainStretch) {
      const Rect shown = rect->ScreenRect();
      if (c.scaled) {
        // Portrait checks the height alone: the 1125 pixels widen to about 1233.07 and scale by
        // 0.904 to about 1114.6, which is not the safe width.
        EXPECT_NEAR(shown.height, area.height, 0.05);
        if (c.width > c.height) {
          EXPECT_NEAR(shown.y, area.y, 0.05);
          EXPECT_NEAR(shown.width, area.width, 0.05);
        }
      } else {
        EXPECT_NEAR(shown.x, area.x, 0.05);
        EXPECT_NEAR(shown.y, area.y, 0.05);
        EXPECT_NEAR(shown.width, area.width, 0.05);
        EXPECT_NEAR(shown.height, area.height, 0.05);
      }
    }
  }
}

TEST_F(SafeAreaBoundsTest, NotchedPortraitKeepsTheVerticalEdgesAndWidensTheSides) {
  // The fit in plain numbers for one phone, so a slip in the shared reference shows too.
  engine::testing::HarnessOptions options;
  options.width = 1125;
  options.height = 2436;
  options.safeArea = {0, 102, 1125, 2202};
  engine::testing::Harness h(options);
  h.Boot({});
  snowlark::ScreenMonitor::Init();
  auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject("Views", &canvas->GetTransform());
  rect->Stretch();
  rect->GetSceneObject().AddComponent<snowlark::SafeAreaBounds>();

  // k = 2202/2436; each side widens by q x (1 - k) x 1125 / 2 = 1334 x 234 x 1125 / (2 x 2436^2).
  const double sideWidening = 1334.0 * 234.0 * 1125.0 / (2.0 * 2436.0 * 2436.0);
  EXPECT_NEAR(rect->LocalScale().x, 2202.0 / 2436.0, 1e-6);
  // About 29.59 units on each side; the min offset goes negative and the max positive because both
  // edges move outwards.
  EXPECT_NEAR(rect->OffsetMin().x, -sideWidening, 1e-3);
  EXPECT_NEAR(rect->OffsetMax().x, sideWidening, 1e-3);
  // Exactly zero, not merely close: the vertical gaps of -15 and 15 leave no total to share.
  EXPECT_EQ(rect->OffsetMin().y, 0.0f);
  EXPECT_EQ(rect->OffsetMax().y, 0.0f);
}

TEST_F(SafeAreaBoundsTest, WithoutARectangleNothingHappens) {
  engine::testing::HarnessOptions options;
  options.width = 1125;
  options.height = 2436;
  // A screen on which a stretched rectangle would be scaled, so an unchanged scale of 2 shows that
  // the component really did nothing.
  options.safeArea = {0, 102, 1125, 2202};
  engine::testing::Harness h(options);
  h.Boot({});
  snowlark::ScreenMonitor::Init();
  engine::SceneObject* plain = engine::SceneObject::Create("NotUi");
  plain->GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_NE(plain->AddComponent<snowlark::SafeAreaBounds>(), nullptr);
  EXPECT_EQ(plain->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));
}

}  // namespace
