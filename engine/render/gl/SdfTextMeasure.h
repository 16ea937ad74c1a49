// engine::gl::SdfTextMeasure: measures UI texts with the metrics of a baked SDF font and the same
// line breaking the renderer uses, so what the UI fits and checks is what gets drawn. Needs no GL
// context: tests and headless tools can build one from the font's JSON alone.
#pragma once

#include "engine/render/gl/SdfFont.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/TextMeasure.h"

namespace engine::gl {

class SdfTextMeasure final : public ui::TextMeasure {
 public:
  // The font must outlive the measure.
  explicit SdfTextMeasure(const SdfFont& font) : _font(font) {}

  Rect Bounds(std::string_view text, const Rect& rect, float lineHeight, ui::TextAlignment alignment,
              bool* brokeWord = nullptr) override;

 private:
  const SdfFont& _font;
  TextLayout _layout;
};

}  // namespace engine::gl
