/*
 * Breaks UTF-8 text into lines within a rectangle, then either measures the block or emits one
 * textured quad per inked glyph. Measure and Layout both start with Prepare, which decodes the
 * text into parallel code point and glyph arrays and has BreakLines cut them into index ranges, so
 * both work on the same lines. The arrays are members overwritten by the next call, so one object
 * cannot serve two calls at once. The y axis points up.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/gl/Utf8.h"

namespace engine::gl {

namespace {

// Enough for a game's few missing characters; past it, reports stop rather than the list grow.
constexpr std::size_t MAX_REPORTED = 64;

}  // namespace

// BreakLines may end a line on either side of these characters. Hangul syllables (from U+AC00) lie
// outside the ranges and wrap at spaces.
bool BreaksWithoutSpace(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF)      // CJK radicals, punctuation, kana, CJK ideographs
         || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
         || (c >= 0xFF00 && c <= 0xFFEF);  // full-width and half-width forms
}

TextLayout::TextLayout() {
  _codepoints.reserve(256);
  _glyphs.reserve(256);
  _lines.reserve(16);
}

// Tries the character, then the replacement character, then a question mark. The result is null if
// the font has none of them, and callers give null neither width nor ink.
const SdfGlyph* TextLayout::GlyphFor(const SdfFont& font, char32_t c) {
  if (const SdfGlyph* glyph = font.Find(c)) return glyph;
  if (std::find(_reported.begin(), _reported.end(), c) == _reported.end() && _reported.size() < MAX_REPORTED) {
    _reported.push_back(c);
    char message[160];
    std::snprintf(message, sizeof message, "the text atlas (face \"%s\") has no character U+%04X; shown as a replacement",
                  font.FaceName().c_str(), static_cast<unsigned>(c));
    LogWarning(message);
  }
  if (const SdfGlyph* replacement = font.Find(REPLACEMENT_CHARACTER)) return replacement;
  return font.Find(U'?');
}

// Kerning goes by the code points in the text, so a replaced character does not kern as its
// replacement. An advance of 20 with kerning -2 at scale 0.5 gives 9.
float TextLayout::Advance(const SdfFont& font, std::size_t i, float scale) {
  const SdfGlyph* glyph = _glyphs[i];
  if (!glyph) return 0;
  float advance = glyph->advance;
  if (i + 1 < _codepoints.size()) advance += font.Kerning(_codepoints[i], _codepoints[i + 1]);
  return advance * scale;
}

// Greedy: x is the width since begin, and a character that does not fit ends the line. For "ab cd"
// with 10 per character and maxWidth 45, d would reach 50; breakAt is 3, so the first line is [0,
// 3) with width 20 and "cd" starts the next.
void TextLayout::BreakLines(const SdfFont& font, float maxWidth, float scale) {
  _lines.clear();
  _brokeWord = false;
  const std::size_t count = _codepoints.size();
  std::size_t begin = 0;
  std::size_t i = 0;
  float x = 0;
  std::size_t breakAt = 0;  // where the current line may end (0: nowhere yet)

  // Trailing spaces stay in the range but not in the width, or they would shift centred and
  // right-aligned lines.
  const auto endLine = [&](std::size_t end) {
    float width = 0;
    std::size_t last = end;
    while (last > begin && _codepoints[last - 1] == U' ') --last;
    for (std::size_t k = begin; k < last; ++k) width += Advance(font, k, scale);
    _lines.push_back({begin, end, width});
  };

  while (i < count) {
    const char32_t c = _codepoints[i];
    if (c == U'\n') {
      endLine(i);
      begin = ++i;
      x = 0;
      breakAt = 0;
      continue;
    }
    const float advance = Advance(font, i, scale);
    // i > begin keeps at least one character on a line; without it a character wider than the
    // rectangle would wrap forever. Spaces may overhang.
    if (c != U' ' && x + advance > maxWidth && i > begin) {
      // Wrap: at the last word boundary, before this character if it needs no space, or (a
      // word longer than the line) right here.
      std::size_t end = i;
      if (!BreaksWithoutSpace(c) && breakAt > begin)
        end = breakAt;
      else if (!BreaksWithoutSpace(c) && !(i > 0 && BreaksWithoutSpace(_codepoints[i - 1])))
        _brokeWord = true;
      endLine(end);
      // Going back to the break measures the moved characters again on the new line.
      i = end;
      while (i < count && _codepoints[i] == U' ') ++i;  // a wrapped line starts at its word
      begin = i;
      x = 0;
      breakAt = 0;
      continue;
    }
    x += advance;
    ++i;
    // Set after the increment, so the break lies behind the space or character.
    if (c == U' ' || BreaksWithoutSpace(c)) breakAt = i;
  }
  // Closes the last line, even an empty one: "a\n" makes two lines.
  endLine(count);
}

bool TextLayout::Prepare(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels) {
  _codepoints.clear();
  _glyphs.clear();
  _lines.clear();
  _brokeWord = false;
  // The font's line height is a divisor below; the negated comparisons turn NaN away too.
  if (text.empty() || !(lineHeightPixels > 0) || !(font.LineHeight() > 0)) return false;
  for (std::size_t index = 0; index < text.size();) {
    const char32_t c = NextCodePoint(text, &index);
    if (c == U'\r') continue;
    _codepoints.push_back(c);
    // A newline takes a null entry so that one index fits both arrays.
    _glyphs.push_back(c == U'\n' ? nullptr : GlyphFor(font, c));
  }
  BreakLines(font, rect.width, lineHeightPixels / font.LineHeight());
  return true;
}

// Relies on the alignments being numbered row by row, three to a row. For y = 100, height 50 and a
// block of 20, the top is at 150 (upper), 135 (middle) or 120 (lower).
float TextLayout::BlockTop(const Rect& rect, float lineHeightPixels, ui::TextAlignment alignment) const {
  const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const float blockHeight = lineHeightPixels * static_cast<float>(_lines.size());
  if (row == 1) return rect.y + (rect.height + blockHeight) * 0.5f;
  if (row == 2) return rect.y + blockHeight;
  return rect.YMax();
}

// A line wider than the rectangle overhangs both sides when centred, and the left side when
// right-aligned.
float TextLayout::LineStart(const Rect& rect, const Line& line, ui::TextAlignment alignment) const {
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  if (column == 1) return rect.x + (rect.width - line.width) * 0.5f;
  if (column == 2) return rect.XMax() - line.width;
  return rect.x;
}

// The height counts blank lines too. Nothing is rounded here, unlike in Layout, so drawn text can
// sit up to half a pixel off.
TextLayout::Block TextLayout::Measure(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels,
                                      ui::TextAlignment alignment) {
  Block block;
  if (!Prepare(font, text, rect, lineHeightPixels) || _lines.empty()) return block;
  const float top = BlockTop(rect, lineHeightPixels, alignment);
  float left = 0, right = 0;
  bool any = false;
  for (const Line& line : _lines) {
    // A blank line has no extent, but its start would still stretch the bounds.
    if (!(line.width > 0)) continue;
    const float start = LineStart(rect, line, alignment);
    left = any ? std::min(left, start) : start;
    right = any ? std::max(right, start + line.width) : start + line.width;
    any = true;
  }
  if (!any) return block;
  const float height = lineHeightPixels * static_cast<float>(_lines.size());
  block.bounds = {left, top - height, right - left, height};
  block.brokeWord = _brokeWord;
  return block;
}

// Appends to out without clearing it, so several texts can share one list.
void TextLayout::Layout(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels,
                        ui::TextAlignment alignment, std::vector<GlyphQuad>* out) {
  if (!Prepare(font, text, rect, lineHeightPixels)) return;
  const float scale = lineHeightPixels / font.LineHeight();
  const float top = BlockTop(rect, lineHeightPixels, alignment);

  const float atlasW = static_cast<float>(font.AtlasWidth());
  const float atlasH = static_cast<float>(font.AtlasHeight());
  for (std::size_t n = 0; n < _lines.size(); ++n) {
    const Line& line = _lines[n];
    // Whole pixels for the baseline and the line's start keep small text crisp.
    const float baseline = std::round(top - font.Ascent() * scale - lineHeightPixels * static_cast<float>(n));
    // Only the start is rounded; the pen then moves by fractions, so rounding errors do not add up
    // along the line.
    float pen = std::round(LineStart(rect, line, alignment));
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const SdfGlyph* glyph = _glyphs[k];
      if (!glyph) continue;
      if (glyph->width > 0 && glyph->height > 0) {
        GlyphQuad quad;
        const float w = static_cast<float>(glyph->width) * scale;
        const float h = static_cast<float>(glyph->height) * scale;
        const float left = pen + static_cast<float>(glyph->bearingX) * scale;
        const float glyphTop = baseline + static_cast<float>(glyph->bearingY) * scale;
        // The screen rectangle starts at its lower edge, while atlas rows count downwards, so
        // atlasTop is the smaller coordinate.
        quad.screen = {left, glyphTop - h, w, h};
        quad.atlasLeft = static_cast<float>(glyph->x) / atlasW;
        quad.atlasTop = static_cast<float>(glyph->y) / atlasH;
        quad.atlasRight = static_cast<float>(glyph->x + glyph->width) / atlasW;
        quad.atlasBottom = static_cast<float>(glyph->y + glyph->height) / atlasH;
        out->push_back(quad);
      }
      pen += Advance(font, k, scale);
    }
  }
}

}  // namespace engine::gl
