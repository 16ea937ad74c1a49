/*
 * Passes the request to TextLayout::Measure and returns its bounds and, if asked, whether a word
 * had to be split.
 */
#include "engine/render/gl/SdfTextMeasure.h"

namespace engine::gl {

Rect SdfTextMeasure::Bounds(std::string_view text, const Rect& rect, float lineHeight, ui::TextAlignment alignment,
                            bool* brokeWord) {
  const TextLayout::Block block = _layout.Measure(_font, text, rect, lineHeight, alignment);
  if (brokeWord) *brokeWord = block.brokeWord;
  return block.bounds;
}

}  // namespace engine::gl
