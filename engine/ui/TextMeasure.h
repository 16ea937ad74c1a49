// engine::ui::TextMeasure: how big a text comes out when it is drawn, without drawing it.
//
// The renderer that owns a font gives the UI system one (UiSystem::SetTextMeasure); tests and
// headless tools may give one built from the same font metrics. The UI uses it to shrink texts
// that would overflow their rectangles and to check the layout; with none set, texts keep their
// sizes and only rectangles are checked.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;

  // The bounds of the text's laid-out lines (line boxes, full line height) in the same units as
  // `rect`, wrapped at the rectangle's width as the renderer wraps. `brokeWord` (if given) says
  // whether a word had to be broken because it was wider than the whole line.
  virtual Rect Bounds(std::string_view text, const Rect& rect, float lineHeight, TextAlignment alignment,
                      bool* brokeWord = nullptr) = 0;
};

// The largest line height, from `lineHeight` down to `smallest`, at which the text fits its
// rectangle: no word broken and the lines inside its height. Below `smallest` it stays at
// `smallest` (then the text overflows rather than becoming unreadable).
float FitLineHeight(TextMeasure& measure, std::string_view text, const Rect& rect, float lineHeight, float smallest,
                    TextAlignment alignment);

}  // namespace engine::ui
