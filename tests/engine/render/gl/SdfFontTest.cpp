/*
 * Tests the font loader in two ways: with the baked atlas on disk, where metrics and pixels must
 * agree, and with small JSON texts from TestFontJson, which need no image. Load finds its files
 * from a folder and a name, while ParseMetrics takes the JSON as text. Both return false on
 * failure and put the reason in the error string, which the tests search for the file and the
 * cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/gl/SdfFont.h"
#include "tests/engine/render/gl/TestFont.h"

namespace {

using engine::gl::SdfFont;

TEST(SdfFontTest, TheBakedAtlasHasLatinAndJapaneseGlyphs) {
  SdfFont font;
  std::string error;
  // The assertion ends the test on a failed load, since the glyph checks below need a loaded font.
  ASSERT_TRUE(font.Load(std::string(SNOWLARK_ASSETS_DIR) + "/Fonts", "FontAtlas", "Regular", &error)) << error;
  EXPECT_GT(font.LineHeight(), 0);
  EXPECT_GT(font.Ascent(), 0);
  EXPECT_LT(font.Descent(), 0);
  for (char32_t c : {U'A', U'g', U'0', U'?', U'あ'}) {
    const engine::gl::SdfGlyph* glyph = font.Find(c);
    ASSERT_NE(glyph, nullptr) << "U+" << std::hex << static_cast<uint32_t>(c);
    EXPECT_GT(glyph->width, 0);
    EXPECT_GT(glyph->advance, 0);
    // The field is high inside the ink somewhere in the glyph's rectangle.
    uint8_t peak = 0;
    // Atlas pixels are one byte each, stored row by row, so pixel (x, y) is at y * width + x.
    // Metrics that pointed at a blank part of the atlas would leave the peak low and fail.
    for (int y = glyph->y; y < glyph->y + glyph->height; ++y)
      for (int x = glyph->x; x < glyph->x + glyph->width; ++x)
        peak = std::max(peak, font.AtlasPixels()[static_cast<std::size_t>(y) * font.AtlasWidth() + x]);
    EXPECT_GT(peak, font.OnEdgeValue()) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(font.Find(U' ')->width, 0) << "a space has no ink";
}

TEST(SdfFontTest, AMissingAtlasNamesTheFile) {
  SdfFont font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/Fonts", "FontAtlas", "Regular", &error));
  EXPECT_NE(error.find("/nonexistent/Fonts/FontAtlas.json"), std::string::npos) << error;
}

struct BadMetrics {
  const char* what;
  std::string json;
  const char* expected;  // part of the message
};

// Changes the first match only. A pattern that is not found fails the test, because the case would
// otherwise parse undamaged JSON. It uses EXPECT, as gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SdfFontTest, DamagedMetricsAreRefusedWithTheReason) {
  const std::string good = gltest::TestFontJson();
  // Each row but the first breaks one thing in good JSON. For the glyph outside the atlas, '?' is
  // 10 wide and moves from x 12 to 250, so it would end at 260 in an atlas 256 wide.
  const BadMetrics cases[] = {
      {"not JSON", "{\"format\": ", "is not valid JSON"},
      {"another format", Replace(good, "snowlark-sdf-font", "bitmap-font"), "is not a snowlark SDF font"},
      {"a newer version", Replace(good, "\"version\":1", "\"version\":2"), "this game reads version 1"},
      {"no such face", Replace(good, "\"name\":\"Regular\"", "\"name\":\"Italic\""), "no face \"Regular\" (it has: Italic)"},
      {"a glyph outside the atlas", Replace(good, "\"x\":12,", "\"x\":250,"), "lies outside the atlas"},
      {"a field missing", Replace(good, "\"lineHeight\":10,", ""), "lacks a field"},
      {"a field of the wrong type", Replace(good, "\"ascent\":8", "\"ascent\":\"high\""), "lacks a field"},
  };
  for (const BadMetrics& c : cases) {
    SdfFont font;
    std::string error;
    // The path is a label for the message here; the JSON itself is passed as text.
    EXPECT_FALSE(font.ParseMetrics(c.json, "Regular", "Fonts/Test.json", &error)) << c.what;
    EXPECT_NE(error.find("Fonts/Test.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

// Kerning pairs are ordered: the font lists A then V, so V then A gives 0. Find returns null for a
// character the font lacks.
TEST(SdfFontTest, GlyphsAndKerningAreFoundByCodePoint) {
  const SdfFont font = gltest::TestFont();
  EXPECT_EQ(font.GlyphCount(), 11u);
  ASSERT_NE(font.Find(U'い'), nullptr);
  EXPECT_EQ(font.Find(U'い')->codepoint, U'い');
  EXPECT_EQ(font.Find(U'Z'), nullptr);
  EXPECT_FLOAT_EQ(font.Kerning(U'A', U'V'), -3);
  EXPECT_FLOAT_EQ(font.Kerning(U'V', U'A'), 0);
}

}  // namespace
