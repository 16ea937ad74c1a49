/*
 * Draws a batch's quads as indexed triangles with one program, one atlas texture and one vertex
 * array. Init must succeed before anything is drawn: it creates the GL objects, fills a first
 * index buffer and installs a blank atlas until SetFont brings a real one. Draw and WarmUp both
 * end in DrawQuads, which grows the indices if needed, sets the whole state, uploads the vertices
 * once and issues one call per block of MAX_QUADS_PER_DRAW quads. The index pattern is the same
 * for every block; the attribute pointers are what move.
 */
#include "engine/render/gl/UiPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/app/MemoryStats.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SdfFont.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/UiBatch.h"

namespace engine::gl {

namespace {

// Points the UI attributes at the vertices from byte `base` of the bound vertex buffer.
void PointAttributes(std::size_t base) {
  // The vertex array must be bound as well, since it is what records these pointers and the buffer
  // they refer to.
  constexpr GLsizei stride = sizeof(UiVertex);
  const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  glVertexAttribPointer(shaders::UI_POSITION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glVertexAttribPointer(shaders::UI_UV, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glVertexAttribPointer(shaders::UI_HALF_SIZE, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, halfWidth)));
  glVertexAttribPointer(shaders::UI_SHAPE, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
  glVertexAttribPointer(shaders::UI_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
}

}  // namespace

UiPass::~UiPass() {
  if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
  if (_atlas) glDeleteTextures(1, &_atlas);
}

bool UiPass::Init(std::string* error) {
  if (!_program.Build("UI", shaders::UI_VERTEX, shaders::UI_FRAGMENT, error)) return false;
  _vertices.Create();
  glGenVertexArrays(1, &_vertexArray);
  glBindVertexArray(_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
  for (int location : {shaders::UI_POSITION, shaders::UI_UV, shaders::UI_HALF_SIZE, shaders::UI_SHAPE, shaders::UI_COLOR})
    glEnableVertexAttribArray(static_cast<GLuint>(location));
  PointAttributes(0);
  glGenBuffers(1, &_indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);  // kept by the vertex array
  glBindVertexArray(0);
  EnsureIndices(1024);
  SetFont(nullptr);
  return true;
}

void UiPass::EnsureIndices(int quads) {
  quads = std::min(quads, MAX_QUADS_PER_DRAW);
  if (quads <= _indexQuads) return;
  // Doubles from 1024 up to the limit, so growth is rare: 3000 quads give room for 4096, and 20000
  // are first cut to 16384, which DrawQuads then uses block by block.
  int capacity = std::max(_indexQuads, 1024);
  while (capacity < quads) capacity *= 2;
  capacity = std::min(capacity, MAX_QUADS_PER_DRAW);
  std::vector<uint16_t> indices(static_cast<std::size_t>(capacity) * UiBatch::INDICES_PER_QUAD);
  for (int q = 0; q < capacity; ++q) {
    // The last quad of a full block starts at 16383 * 4 = 65532 and its last corner is 65535, the
    // largest value 16 bits hold.
    const auto base = static_cast<uint16_t>(q * 4);
    uint16_t* i = &indices[static_cast<std::size_t>(q) * UiBatch::INDICES_PER_QUAD];
    i[0] = base, i[1] = static_cast<uint16_t>(base + 1), i[2] = static_cast<uint16_t>(base + 2);
    i[3] = base, i[4] = static_cast<uint16_t>(base + 2), i[5] = static_cast<uint16_t>(base + 3);
  }
  // The element buffer binding belongs to the vertex array, so binding the array makes
  // _indexBuffer the target of the upload. Without it the data would go to whatever buffer was
  // bound.
  glBindVertexArray(_vertexArray);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  _indexQuads = capacity;
}

void UiPass::SetFont(const SdfFont* font) {
  if (!_atlas) glGenTextures(1, &_atlas);
  glBindTexture(GL_TEXTURE_2D, _atlas);
  // Atlas rows are one byte per pixel with no padding; the default alignment of 4 would misread
  // rows whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font && !font->AtlasPixels().empty()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->AtlasWidth(), font->AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->AtlasPixels().data());
    _onEdge = font->OnEdgeValue() / 255.0f;
  } else {
    // A single zero texel keeps the texture complete, so shapes can be drawn with the same shader
    // before a font exists.
    const uint8_t blank = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiPass::Draw(const UiBatch& batch, int pixelWidth, int pixelHeight, FrameStats& stats) {
  const int quads = batch.QuadCount();
  stats.uiQuads += quads;
  stats.glyphs += batch.GlyphCount();
  if (quads == 0) return;
  DrawQuads(batch.Vertices().data(), quads, pixelWidth, pixelHeight, stats);
}

void UiPass::WarmUp(int pixelWidth, int pixelHeight) {
  // One small quad in the frame's corner (the frame draws over it), so the driver builds the UI
  // state's code now.
  UiVertex corners[UiBatch::VERTICES_PER_QUAD] = {};
  const float xs[] = {0, 4, 4, 0}, ys[] = {0, 0, 4, 4};
  for (int i = 0; i < UiBatch::VERTICES_PER_QUAD; ++i) {
    corners[i].x = xs[i];
    corners[i].y = ys[i];
    corners[i].halfWidth = corners[i].halfHeight = 2;
    corners[i].a = 255;
  }
  // Throwaway counters, so the warm-up quad does not show up in the frame's statistics.
  FrameStats ignored;
  DrawQuads(corners, 1, pixelWidth, pixelHeight, ignored);
}

void UiPass::DrawQuads(const UiVertex* vertices, int quads, int pixelWidth, int pixelHeight, FrameStats& stats) {
  EnsureIndices(quads);

  memory::DriverCallScope driver;
  glViewport(0, 0, pixelWidth, pixelHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is right: half-transparent over opaque
  // gives 0.5 + 1 * 0.5 = 1, where weighting source alpha by itself would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program.Use();
  glUniform2f(_program.Uniform("uScreenSize"), static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  glUniform1f(_program.Uniform("uOnEdge"), _onEdge);
  glUniform1i(_program.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _atlas);

  _vertices.Upload(vertices, static_cast<std::size_t>(quads) * UiBatch::VERTICES_PER_QUAD * sizeof(UiVertex));
  glBindVertexArray(_vertexArray);
  for (int first = 0; first < quads; first += MAX_QUADS_PER_DRAW) {
    const int count = std::min(MAX_QUADS_PER_DRAW, quads - first);
    if (first > 0) {
      // Past the 16-bit range: the attributes move on to the next block of vertices.
      glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
      // Indices restart at 0 for each block, so the pointers skip the vertices already drawn: the
      // second block begins at byte 16384 * 4 * 36 = 2359296.
      PointAttributes(static_cast<std::size_t>(first) * UiBatch::VERTICES_PER_QUAD * sizeof(UiVertex));
    }
    glDrawElements(GL_TRIANGLES, count * UiBatch::INDICES_PER_QUAD, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
  }
  // The vertex array remembers its pointers between frames, and the first block of the next draw
  // does not set them.
  if (quads > MAX_QUADS_PER_DRAW) PointAttributes(0);  // back to the start for the next frame
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
