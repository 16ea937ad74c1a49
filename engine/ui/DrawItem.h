// One thing the UI renderer draws: a quad or a text, in screen pixels, in back-to-front order.
// The strings point into the graphic's own storage: read them before the UI changes again (in
// the same frame's render pass).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine::ui {

class Graphic;

struct DrawItem {
  enum class Kind : uint8_t { Image, Text };

  Kind kind = Kind::Image;
  Rect screenRect;           // pixels, origin bottom-left
  Color color;               // alpha includes every enclosing CanvasGroup
  std::string_view spriteName;  // Image: empty for a plain quad
  std::string_view text;        // Text
  float fontSize = 0;        // Text: line height in canvas units, as set on the component
  float fontSizePixels = 0;  // Text: the line height on screen (canvas and rect scales applied)
  TextAlignment alignment = TextAlignment::UpperLeft;
  int canvasSortOrder = 0;
  const Graphic* graphic = nullptr;
};

}  // namespace engine::ui
