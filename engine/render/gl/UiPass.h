// engine::gl::UiPass: draws a UiBatch over the frame, blended, without depth: one draw call per
// 16-bit index range (16384 quads), so one for any real screen.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/StreamBuffer.h"

namespace engine::gl {

class SdfFont;
class UiBatch;
struct UiVertex;
struct FrameStats;

class UiPass {
 public:
  // The most quads one draw call addresses with 16-bit indices.
  static constexpr int MAX_QUADS_PER_DRAW = 65536 / 4;

  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool Init(std::string* error);
  // Uploads the font's atlas (null: a blank texture, texts are not drawn anyway).
  void SetFont(const SdfFont* font);
  void Draw(const UiBatch& batch, int pixelWidth, int pixelHeight, FrameStats& stats);
  // Draws one small quad into the bound framebuffer with the state Draw uses, so the driver
  // compiles its code for it before the frames that count (a frame drawn after it covers it).
  void WarmUp(int pixelWidth, int pixelHeight);

 private:
  void EnsureIndices(int quads);
  void DrawQuads(const UiVertex* vertices, int quads, int pixelWidth, int pixelHeight, FrameStats& stats);

  GlProgram _program;
  GLuint _vertexArray = 0;
  StreamBuffer _vertices;
  GLuint _indexBuffer = 0;
  int _indexQuads = 0;
  GLuint _atlas = 0;
  float _onEdge = 0.5f;
};

}  // namespace engine::gl
