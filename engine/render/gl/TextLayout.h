// engine::gl::TextLayout: places the glyphs of one UI text inside its rectangle.
//
// The font size is the height of one line on screen, in pixels. Lines break at '\n' and wrap at
// the rectangle's width: between words, and between any two Japanese characters (kana, kanji,
// full-width forms), which have no spaces; a word wider than the whole line is broken where it
// overflows. Lines that do not fit the rectangle's height still show (overflowing it) rather
// than vanish. Alignment places the block of lines vertically and each line horizontally.
// Characters the atlas lacks are drawn as U+FFFD or '?' if the atlas has one, else skipped, and
// reported once per character.
//
// Layout reuses its buffers: once they have grown to the longest text, laying out allocates
// nothing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/SdfFont.h"
#include "engine/ui/TextAlignment.h"

namespace engine::gl {

// One glyph's quad: screen pixels (origin bottom-left) and atlas coordinates 0..1 (origin
// top-left, as the atlas rows are stored).
struct GlyphQuad {
  Rect screen;
  float atlasLeft, atlasTop, atlasRight, atlasBottom;
};

class TextLayout {
 public:
  TextLayout();

  // Appends the text's glyph quads to *out (glyphs without ink give none).
  void Layout(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels,
              ui::TextAlignment alignment, std::vector<GlyphQuad>* out);

  // The lines of the last layout, for tests and measuring: start and end index into the decoded
  // code points, and the width in pixels (trailing spaces not counted).
  struct Line {
    std::size_t begin, end;
    float width;
  };
  const std::vector<Line>& Lines() const { return _lines; }

  // Where the lines of a text would go, without making quads: the union of the line boxes (each
  // line's width, one line height tall) in the rectangle's space, and whether a word wider than
  // the whole line had to be broken.
  struct Block {
    Rect bounds;
    bool brokeWord = false;
  };
  Block Measure(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels,
                ui::TextAlignment alignment);

 private:
  const SdfGlyph* GlyphFor(const SdfFont& font, char32_t c);
  float Advance(const SdfFont& font, std::size_t i, float scale);
  void BreakLines(const SdfFont& font, float maxWidth, float scale);
  // Decodes and breaks the text; false when there is nothing to lay out.
  bool Prepare(const SdfFont& font, std::string_view text, const Rect& rect, float lineHeightPixels);
  // The top of the first line's box for this alignment.
  float BlockTop(const Rect& rect, float lineHeightPixels, ui::TextAlignment alignment) const;
  float LineStart(const Rect& rect, const Line& line, ui::TextAlignment alignment) const;

  std::vector<char32_t> _codepoints;
  std::vector<const SdfGlyph*> _glyphs;
  std::vector<Line> _lines;
  bool _brokeWord = false;
  std::vector<char32_t> _reported;  // missing characters already reported
};

// Whether a line may break before or after this character without a space (Japanese scripts).
bool BreaksWithoutSpace(char32_t c);

}  // namespace engine::gl
