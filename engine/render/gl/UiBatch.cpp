/*
 * Converts draw items to quads of four vertices each, appended in call order. Images get their
 * shape from ShapeForSprite and carry offsets from their centre for the shader; texts go through
 * the layout into a scratch list and become one quad per glyph with atlas coordinates. Clear
 * starts a new list but keeps the buffers' capacity and the record of sprite names already
 * reported.
 */
#include "engine/render/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/SdfFont.h"

namespace engine::gl {

namespace {

// Clamps before scaling, so a channel out of range cannot wrap: 1.5 gives 255, and 0.5 gives
// 127.5, which rounds to 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }

constexpr std::size_t MAX_REPORTED_SPRITES = 32;

}  // namespace

UiBatch::UiBatch() {
  _vertices.reserve(1024);
  _glyphs.reserve(256);
}

void UiBatch::Clear() {
  _vertices.clear();
  _glyphCount = 0;
}

void UiBatch::AddQuad(const Rect& rect, Color color, const UiShape& shape, float u0, float v0, float u1, float v1,
                      bool text) {
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  const float mode = static_cast<float>(shape.kind);
  // Corners: bottom-left, bottom-right, top-right, top-left.
  const float xs[4] = {rect.x, rect.XMax(), rect.XMax(), rect.x};
  const float ys[4] = {rect.y, rect.y, rect.YMax(), rect.YMax()};
  for (int corner = 0; corner < 4; ++corner) {
    UiVertex vertex;
    vertex.x = xs[corner];
    vertex.y = ys[corner];
    if (text) {
      // Atlas rows run top to bottom, screen y bottom to top.
      vertex.u = corner == 0 || corner == 3 ? u0 : u1;
      vertex.v = corner >= 2 ? v0 : v1;
    } else {
      // Offsets from the centre let the shader measure distances in pixels: a 100 x 40 image runs
      // from -50 to 50 across and from -20 to 20 upwards.
      vertex.u = corner == 0 || corner == 3 ? -hw : hw;
      vertex.v = corner >= 2 ? hh : -hh;
    }
    vertex.halfWidth = hw;
    vertex.halfHeight = hh;
    vertex.mode = mode;
    vertex.parameter = shape.parameter;
    vertex.r = r, vertex.g = g, vertex.b = b, vertex.a = a;
    _vertices.push_back(vertex);
  }
}

void UiBatch::Add(const ui::DrawItem& item, const SdfFont* font, float pixelsPerUnit) {
  const Rect& rect = item.screenRect;
  if (item.kind == ui::DrawItem::Kind::Image) {
    // Written as negated tests so that a NaN size is dropped along with zero and negative ones.
    if (!(rect.width > 0) || !(rect.height > 0)) return;
    UiShape shape = ShapeForSprite(item.spriteName, rect.width, rect.height, pixelsPerUnit);
    if (!shape.known) {
      const bool reported = std::find(_reportedSprites.begin(), _reportedSprites.end(), item.spriteName) != _reportedSprites.end();
      // Once the list is full, further unknown names are still drawn, but without a warning.
      if (!reported && _reportedSprites.size() < MAX_REPORTED_SPRITES) {
        _reportedSprites.emplace_back(item.spriteName);
        LogWarning("UI image sprite \"" + std::string(item.spriteName) +
                   "\" is not a shape the renderer draws (Rounded, Rounded:R, Pill, Circle, TriangleUp/Right/Down/Left); "
                   "drawn as a plain rectangle");
      }
    }
    AddQuad(rect, item.color, shape, 0, 0, 0, 0, false);
    return;
  }
  if (!font) return;
  _glyphs.clear();
  _layout.Layout(*font, item.text, rect, item.fontSizePixels, item.alignment, &_glyphs);
  const UiShape text{UiShapeKind::Text, 0};
  for (const GlyphQuad& q : _glyphs) AddQuad(q.screen, item.color, text, q.atlasLeft, q.atlasTop, q.atlasRight, q.atlasBottom, true);
  _glyphCount += static_cast<int>(_glyphs.size());
}

}  // namespace engine::gl
