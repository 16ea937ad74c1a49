// engine::gl::UiBatch: the UI draw list turned into one vertex stream of quads, in draw order,
// ready for a single draw call: images (plain or shaped) and the glyphs of texts share one
// shader and the text atlas, so order is kept without switching state.
//
// CPU only (no GL), so layouts can be checked without a context. Buffers are reused: once they
// have grown to the busiest frame, building allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/UiShape.h"
#include "engine/ui/DrawItem.h"

namespace engine::gl {

class SdfFont;

// One corner of a quad. 36 bytes.
struct UiVertex {
  float x, y;            // screen pixels, origin bottom-left
  float u, v;            // Text: atlas coordinates. Shapes: offset from the quad's centre, pixels
  float halfWidth, halfHeight;  // shapes: half the quad's size, pixels
  float mode;            // UiShapeKind
  float parameter;       // UiShape::parameter
  uint8_t r, g, b, a;
};
static_assert(sizeof(UiVertex) == 36);

class UiBatch {
 public:
  static constexpr int VERTICES_PER_QUAD = 4;
  static constexpr int INDICES_PER_QUAD = 6;

  UiBatch();

  void Clear();
  // Appends one item. Texts are skipped when font is null.
  void Add(const ui::DrawItem& item, const SdfFont* font, float pixelsPerUnit);

  const std::vector<UiVertex>& Vertices() const { return _vertices; }
  int QuadCount() const { return static_cast<int>(_vertices.size()) / VERTICES_PER_QUAD; }
  int GlyphCount() const { return _glyphCount; }

 private:
  void AddQuad(const Rect& rect, Color color, const UiShape& shape, float u0, float v0, float u1, float v1, bool text);

  std::vector<UiVertex> _vertices;
  std::vector<GlyphQuad> _glyphs;  // scratch for one text
  TextLayout _layout;
  int _glyphCount = 0;
  std::vector<std::string> _reportedSprites;
};

}  // namespace engine::gl
