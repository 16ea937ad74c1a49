/*
 * Runs a table of sprite names through ShapeForSprite. A name it cannot read gives a plain
 * rectangle with known false, while the empty name gives the same rectangle with known true.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/UiShape.h"

namespace {

using engine::gl::ShapeForSprite;
using engine::gl::UiShapeKind;

TEST(UiShapeTest, SpriteNamesGiveShapes) {
  struct Case {
    const char* name;
    UiShapeKind kind;
    // A corner radius in pixels for rounded shapes, clockwise quarter turns from up for triangles,
    // and 0 otherwise.
    float parameter;
    bool known;
  };
  // On a 200 x 100 pixel rectangle with 2 pixels per canvas unit.
  const Case cases[] = {
      {"", UiShapeKind::Rect, 0, true},
      {"Rounded", UiShapeKind::RoundedRect, 20, true},
      {"Rounded:12", UiShapeKind::RoundedRect, 24, true},
      {"Rounded:1000", UiShapeKind::RoundedRect, 50, true},  // at most half the shorter side
      {"Pill", UiShapeKind::RoundedRect, 50, true},
      {"Circle", UiShapeKind::Ellipse, 0, true},
      {"TriangleUp", UiShapeKind::Triangle, 0, true},
      {"TriangleRight", UiShapeKind::Triangle, 1, true},
      {"TriangleDown", UiShapeKind::Triangle, 2, true},
      {"TriangleLeft", UiShapeKind::Triangle, 3, true},
      {"Rounded:", UiShapeKind::Rect, 0, false},
      {"Rounded:-4", UiShapeKind::Rect, 0, false},
      {"Rounded:4px", UiShapeKind::Rect, 0, false},
      {"circle", UiShapeKind::Rect, 0, false},
      {"UISprite", UiShapeKind::Rect, 0, false},
  };
  for (const Case& c : cases) {
    // "Rounded:12" gives 12 * 2 = 24; "Rounded:1000" would give 2000 but stops at 100 / 2 = 50.
    const auto shape = ShapeForSprite(c.name, 200, 100, 2);
    EXPECT_EQ(shape.kind, c.kind) << c.name;
    EXPECT_FLOAT_EQ(shape.parameter, c.parameter) << c.name;
    EXPECT_EQ(shape.known, c.known) << c.name;
  }
}

}  // namespace
