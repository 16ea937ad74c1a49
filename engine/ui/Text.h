// engine::ui::Text: one string drawn in its rectangle, with a font size in canvas units (the
// height of a line), a colour and an alignment. Not a raycast target unless told, so labels on
// buttons do not get in the way (a hit on one still reaches the button above it).
//
// The string is kept and assigned in place: setting a text that fits the current buffer (the same
// text every frame, a counter) allocates nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

class Text final : public Graphic {
 public:
  static constexpr float DEFAULT_FONT_SIZE = 24;

  Text() : Graphic(Color::Black(), false) {}

  const std::string& GetText() const { return _text; }
  // Out of line: inlined into a caller with a short literal, GCC 12 at -O3 warns of an overlap
  // that cannot happen (-Wrestrict).
  void SetText(std::string_view text);
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  // The smallest size the text may shrink to when it would overflow its rectangle (no word may be
  // broken, the lines must fit its height); 0, the default, is half the font size. Shrinking
  // needs the UI system's text measure.
  float MinFontSize() const { return _minFontSize > 0 ? _minFontSize : _fontSize * 0.5f; }
  void SetMinFontSize(float size) { _minFontSize = size; }
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

  void Describe(DrawItem& item) const override;
  bool HasContent() const override { return !_text.empty(); }

 private:
  std::string _text;
  float _fontSize = DEFAULT_FONT_SIZE;
  float _minFontSize = 0;
  TextAlignment _alignment = TextAlignment::UpperLeft;
};

}  // namespace engine::ui
