// The shapes a UI image can take, named by its sprite name. The renderer draws them from a
// distance function in the fragment shader, anti-aliased over one pixel, so they stay sharp at
// any size:
//
//   ""                  the whole rectangle
//   "Rounded"           corners rounded by a fifth of the shorter side
//   "Rounded:R"         corners rounded by R canvas units (R a number, e.g. "Rounded:24")
//   "Pill"              ends fully round (half the shorter side)
//   "Circle"            the ellipse filling the rectangle
//   "TriangleUp", "TriangleRight", "TriangleDown", "TriangleLeft"
//                       an isosceles triangle pointing that way, its base on the opposite side
//
// Any other name draws the plain rectangle, reported once per name.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::gl {

// The shader's shape codes (the vertex's mode attribute).
enum class UiShapeKind : uint8_t { Rect = 0, Text = 1, RoundedRect = 2, Ellipse = 3, Triangle = 4 };

struct UiShape {
  UiShapeKind kind = UiShapeKind::Rect;
  // RoundedRect: corner radius in pixels. Triangle: the direction, 0 up, 1 right, 2 down, 3 left.
  float parameter = 0;
  bool known = true;
};

// The shape for a sprite name on a rectangle of widthPixels x heightPixels, where one canvas
// unit is pixelsPerUnit pixels.
UiShape ShapeForSprite(std::string_view spriteName, float widthPixels, float heightPixels, float pixelsPerUnit);

}  // namespace engine::gl
