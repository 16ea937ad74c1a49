/*
 * Lays out short texts in the made-up test font, whose 10-pixel glyphs let positions be worked out
 * by hand. Layout gives two results, and the tests check both: the quads, which say where the ink
 * lands, and the lines kept in the layout, which say where the text was cut. Y points up, so the
 * first line has the highest top edge and later lines lie below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/Utf8.h"
#include "tests/engine/render/gl/TestFont.h"

namespace {

using engine::Rect;
using engine::gl::GlyphQuad;
using engine::gl::TextLayout;
using engine::ui::TextAlignment;

struct AlignCase {
  TextAlignment alignment;
  float left, top;  // the first glyph's quad: left edge and top edge (y up)
};

TEST(TextLayoutTest, AlignmentPlacesTheLineInItsRectangle) {
  const auto font = gltest::TestFont();
  // "AB" is 20 wide; one line is 10 high with its baseline 8 below its top; glyphs rise 8 above
  // the baseline. The rectangle spans x 100..200, y 200..250.
  const Rect rect{100, 200, 100, 50};
  // Left edges are 100, 100 + (100 - 20) / 2 = 140 and 200 - 20 = 180. Top edges are 250, 200 +
  // (50 + 10) / 2 = 230 and 200 + 10 = 210. A glyph's top is also its line's top, because its rise
  // of 8 equals the font's ascent.
  const AlignCase cases[] = {
      {TextAlignment::UpperLeft, 100, 250},    {TextAlignment::UpperCenter, 140, 250}, {TextAlignment::UpperRight, 180, 250},
      {TextAlignment::MiddleLeft, 100, 230},   {TextAlignment::MiddleCenter, 140, 230}, {TextAlignment::MiddleRight, 180, 230},
      {TextAlignment::LowerLeft, 100, 210},    {TextAlignment::LowerCenter, 140, 210}, {TextAlignment::LowerRight, 180, 210},
  };
  for (const AlignCase& c : cases) {
    TextLayout layout;
    std::vector<GlyphQuad> quads;
    layout.Layout(font, "AB", rect, 10, c.alignment, &quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].screen.x, c.left) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(quads[0].screen.YMax(), c.top) << static_cast<int>(c.alignment);
    // A and B have no kerning, so B starts one full advance of 10 after A.
    EXPECT_FLOAT_EQ(quads[1].screen.x, c.left + 10) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(quads[0].screen.height, 10);
  }
}

struct WrapCase {
  const char* what;
  std::string text;
  float width;
  std::vector<std::string> lines;  // code point ranges of each line, as text
};

// NextCodePoint moves i past the bytes it reads, so the loop has no step of its own. Line ranges
// count code points, not bytes: a kana takes three bytes but one index.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out += engine::gl::NextCodePoint(s, &i);
  return out;
}

TEST(TextLayoutTest, LinesBreakAtNewlinesWordsAndJapaneseCharacters) {
  const auto font = gltest::TestFont();
  // A line's range keeps the spaces at its wrap, but its width leaves them out: "AAA BBB " has 8
  // characters, 80 pixels, and still passes the check against 75 below because only 70 count. A
  // newline belongs to no line, and two in a row give an empty one. With 25 pixels two kana fit,
  // as a third would need 30.
  const WrapCase cases[] = {
      {"fits", "AB CA", 100, {"AB CA"}},
      {"wraps at the last space that fits", "AAA BBB CCC", 75, {"AAA BBB ", "CCC"}},
      {"spaces at a wrap are not carried over", "AB    CA", 35, {"AB    ", "CA"}},
      {"a word longer than the line is cut", "AAAAAAA", 30, {"AAA", "AAA", "A"}},
      {"newlines", "A\nB\n\nC", 100, {"A", "B", "", "C"}},
      {"kana break anywhere", "あいうえお", 25, {"あい", "うえ", "お"}},
      {"kana after a word", "AB あいう", 45, {"AB あ", "いう"}},
  };
  for (const WrapCase& c : cases) {
    TextLayout layout;
    std::vector<GlyphQuad> quads;
    layout.Layout(font, c.text, {0, 0, c.width, 100}, 10, TextAlignment::UpperLeft, &quads);
    const std::u32string all = Decode(c.text);
    std::vector<std::string> lines;
    for (const auto& line : layout.Lines()) {
      std::string s;
      for (std::size_t k = line.begin; k < line.end; ++k) {
        const char32_t ch = all[k];
        // Below 0x80 a code point is its own UTF-8 byte. The chain knows just the five kana of the
        // test font and takes anything else for the last one, so a case with a new character needs
        // its own branch.
        if (ch < 0x80) s += static_cast<char>(ch);
        else s += ch == U'あ' ? "あ" : ch == U'い' ? "い" : ch == U'う' ? "う" : ch == U'え' ? "え" : "お";
      }
      lines.push_back(s);
      EXPECT_LE(line.width, c.width) << c.what << ": line \"" << s << "\"";
    }
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(TextLayoutTest, LinesStackDownwardsAndScaleWithTheFontSize) {
  const auto font = gltest::TestFont();
  TextLayout layout;
  std::vector<GlyphQuad> quads;
  layout.Layout(font, "A\nB", {0, 0, 100, 100}, 20, TextAlignment::UpperLeft, &quads);
  // The newline makes no quad, so quads[1] is the B.
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].screen.width, 20) << "twice the line height: twice the glyph";
  EXPECT_FLOAT_EQ(quads[0].screen.YMax(), 100);
  EXPECT_FLOAT_EQ(quads[1].screen.YMax(), 80) << "the next line one line height lower";
}

TEST(TextLayoutTest, KerningAndMissingCharacters) {
  const auto font = gltest::TestFont();
  TextLayout layout;
  std::vector<GlyphQuad> quads;
  layout.Layout(font, "AVZ", {0, 0, 100, 100}, 10, TextAlignment::UpperLeft, &quads);
  ASSERT_EQ(quads.size(), 3u) << "the missing Z is drawn as the atlas's '?'";
  EXPECT_FLOAT_EQ(quads[1].screen.x, 7) << "A,V kern by -3";
  const engine::gl::SdfGlyph* question = font.Find(U'?');
  ASSERT_NE(question, nullptr);
  // Quads hold atlas positions as fractions of its size: '?' starts at pixel 12 of 256.
  EXPECT_FLOAT_EQ(quads[2].atlasLeft, static_cast<float>(question->x) / 256.0f);
  EXPECT_FLOAT_EQ(layout.Lines()[0].width, 27);
}

// Covers three different reasons: no characters, characters without ink, and letters with ink at
// font size 0.
TEST(TextLayoutTest, NothingToDrawGivesNoQuads) {
  const auto font = gltest::TestFont();
  TextLayout layout;
  std::vector<GlyphQuad> quads;
  layout.Layout(font, "", {0, 0, 100, 100}, 10, TextAlignment::UpperLeft, &quads);
  layout.Layout(font, "   ", {0, 0, 100, 100}, 10, TextAlignment::UpperLeft, &quads);
  layout.Layout(font, "AB", {0, 0, 100, 100}, 0, TextAlignment::UpperLeft, &quads);
  EXPECT_TRUE(quads.empty());
}

}  // namespace
