// Small builders for UI tests: canvases, rectangles and images with their layout in one call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"

namespace uitest {

using engine::Rect;
using engine::Vector2;

// By default both anchors sit on the parent's lower-left corner, which makes the offsets plain
// distances from it. Anchors that differ stretch the rectangle with its parent, as in {0,0} to
// {0,1} for full height.
struct Layout {
  Vector2 anchorMin{0, 0};
  Vector2 anchorMax{0, 0};
  Vector2 offsetMin{0, 0};
  Vector2 offsetMax{0, 0};
};

inline engine::ui::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
  auto* canvas = engine::SceneObject::Create(name)->AddComponent<engine::ui::Canvas>();
  canvas->SetSortOrder(sortOrder);
  return canvas;
}

// Any component can serve as parent, since only its transform is used. The offsets are measured
// from the anchors, so the two pairs have to be chosen together.
inline engine::ui::RectTransform* MakeRect(engine::Component& parent, const std::string& name, const Layout& layout) {
  auto* rect = engine::ui::CreateUiObject(name, &parent.GetTransform());
  rect->SetAnchorMin(layout.anchorMin);
  rect->SetAnchorMax(layout.anchorMax);
  rect->SetOffsetMin(layout.offsetMin);
  rect->SetOffsetMax(layout.offsetMax);
  return rect;
}

// A box with its lower-left corner at (x, y) of the parent's lower-left corner.
inline Layout Box(float x, float y, float width, float height) { return {{0, 0}, {0, 0}, {x, y}, {x + width, y + height}}; }

// The image goes on the same object as its rectangle, so either can be reached from the returned
// pointer.
inline engine::ui::Image* MakeImage(engine::Component& parent, const std::string& name, const Layout& layout) {
  return MakeRect(parent, name, layout)->GetSceneObject().AddComponent<engine::ui::Image>();
}

// Keeps the order of the hits, so a test can compare which object came first. Every hit must still
// point to a live object.
inline std::vector<std::string> Names(const std::vector<engine::ui::RaycastResult>& hits) {
  std::vector<std::string> names;
  for (const auto& hit : hits) names.push_back(hit.object->Name());
  return names;
}

// Uses EXPECT and not ASSERT, so one call reports every side that is off, each labelled with the
// given text.
inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

// Sets only the size and leaves the other options at their defaults. The result is meant for the
// harness's constructor, before Boot.
inline engine::testing::HarnessOptions Screen(int width, int height) {
  engine::testing::HarnessOptions options;
  options.width = width;
  options.height = height;
  return options;
}

}  // namespace uitest
