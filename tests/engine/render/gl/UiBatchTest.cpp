/*
 * Adds draw items to a UiBatch and reads back the vertices it built. Each quad takes four
 * vertices, in the order bottom left, bottom right, top right, top left, so quad n starts at
 * vertex 4n. Quads keep the order in which items were added, which decides what lies on top, and
 * every vertex carries its shape kind in mode.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/UiBatch.h"
#include "tests/engine/render/gl/TestFont.h"

namespace {

using engine::gl::UiBatch;
using engine::gl::UiShapeKind;
using engine::ui::DrawItem;

DrawItem ImageItem(engine::Rect rect, engine::Color color, std::string_view sprite = {}) {
  DrawItem item;
  item.kind = DrawItem::Kind::Image;
  item.screenRect = rect;
  item.color = color;
  item.spriteName = sprite;
  return item;
}

// Size 10 equals the test font's line height, so glyphs keep their 10-pixel size.
DrawItem TextItem(std::string_view text, engine::Rect rect) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.screenRect = rect;
  item.text = text;
  item.fontSizePixels = 10;
  item.color = {1, 1, 1, 0.5f};
  return item;
}

TEST(UiBatchTest, AnImageIsOneQuadWithItsCornersColourAndShape) {
  UiBatch batch;
  batch.Add(ImageItem({10, 20, 30, 40}, {1, 0.5f, 0, 0.25f}, "Circle"), nullptr, 1);
  ASSERT_EQ(batch.QuadCount(), 1);
  const auto& v = batch.Vertices();
  // The right edge is 10 + 30 = 40 and the top edge 20 + 40 = 60; the half sizes are 15 and 20.
  const float corners[4][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, corners[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, corners[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].halfWidth, 15);
    EXPECT_FLOAT_EQ(v[i].halfHeight, 20);
    EXPECT_FLOAT_EQ(v[i].mode, static_cast<float>(UiShapeKind::Ellipse));
    EXPECT_EQ(v[i].r, 255);
    // Colours are rounded to the nearest byte: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75
    // gives 64.
    EXPECT_EQ(v[i].g, 128);
    EXPECT_EQ(v[i].b, 0);
    EXPECT_EQ(v[i].a, 64);
  }
  // Shape coordinates run from the centre: -half to +half.
  EXPECT_FLOAT_EQ(v[0].u, -15);
  EXPECT_FLOAT_EQ(v[0].v, -20);
  EXPECT_FLOAT_EQ(v[2].u, 15);
  EXPECT_FLOAT_EQ(v[2].v, 20);
}

TEST(UiBatchTest, TextsBecomeGlyphQuadsInDrawOrderAndNeedAFont) {
  const auto font = gltest::TestFont();
  UiBatch batch;
  batch.Add(ImageItem({0, 0, 100, 100}, {0, 0, 0, 1}), &font, 1);
  batch.Add(TextItem("AB C", {0, 0, 100, 100}), &font, 1);
  batch.Add(ImageItem({0, 0, 5, 5}, {1, 1, 1, 1}), &font, 1);
  ASSERT_EQ(batch.QuadCount(), 5) << "panel, three glyphs (the space has no ink), a dot on top";
  EXPECT_EQ(batch.GlyphCount(), 3);
  // Vertices 0 to 3 are the panel, 4 to 15 the three glyphs and 16 to 19 the dot.
  EXPECT_FLOAT_EQ(batch.Vertices()[4].mode, static_cast<float>(UiShapeKind::Text));
  EXPECT_FLOAT_EQ(batch.Vertices()[16].mode, static_cast<float>(UiShapeKind::Rect)) << "the dot stays last";
  // A glyph's texture rows run top to bottom: its top corners take the atlas's top.
  const engine::gl::SdfGlyph* a = font.Find(U'A');
  // In the test font A has y 0 and height 10 in an atlas 16 high, so v is 0 at the top and 0.625
  // at the bottom.
  EXPECT_FLOAT_EQ(batch.Vertices()[4 + 3].v, static_cast<float>(a->y) / 16.0f);
  EXPECT_FLOAT_EQ(batch.Vertices()[4 + 0].v, static_cast<float>(a->y + a->height) / 16.0f);

  // The count of 0 below also needs Clear to have dropped the five quads above.
  batch.Clear();
  batch.Add(TextItem("AB", {0, 0, 100, 100}), nullptr, 1);
  batch.Add(ImageItem({0, 0, 0, 10}, {1, 1, 1, 1}), nullptr, 1);
  EXPECT_EQ(batch.QuadCount(), 0) << "no font: texts skipped; empty rectangles skipped";
}

}  // namespace
