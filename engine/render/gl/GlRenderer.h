// engine::gl::GlRenderer: draws an engine's frame with OpenGL ES 3.0 (WebGL2 on the web). One
// renderer for desktop, web and Android: GLSL ES 3.00 only, nothing of desktop GL.
//
// A frame, back to front:
//   0. The warm-up, from the second frame on: every shader and state of the passes below drawn
//      once (small, and cleared by the frame), a few a frame behind the logo, so the driver
//      builds its code for them before the title and the run need it and the first frame is not
//      kept waiting for all of it.
//   1. 3D pass: cleared to the main camera's background; meshes lit by the first directional
//      light (diffuse plus ambient) with the scene's distance fog; particles as camera-facing
//      billboards, blended after the opaque meshes.
//   2. UI pass: every canvas in stacking order (overlays such as dialogs, ads and the debug
//      canvas are the canvases on top), as batched quads: images (plain or a named shape) and
//      signed-distance-field text, in one draw call while the items fit the batch buffer.
//
// Resources: a mesh's buffers are uploaded the first time it is drawn and kept (by mesh
// pointer) until the mesh changes or is gone; per-frame vertex data goes into buffers that
// grow to the busiest frame and are then reused, so a steady frame allocates nothing.
//
// Threads: the thread whose GL context is current, always the same one.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::gl {

struct RendererSettings {
  // Where the baked text atlas (FontAtlas.png and FontAtlas.json) is.
  std::string fontFolder = "assets/Fonts";
  std::string fontName = "FontAtlas";
  // The atlas's face texts use.
  std::string faceName = "Regular";
  // Samples per pixel of a multisampled framebuffer the renderer draws into and resolves from,
  // for surfaces without multisampling of their own (offscreen); 0 draws straight to the surface.
  int multisamples = 0;
  // Draws each shader and state the frames use once, a few a frame into the frames after the
  // first (before each is drawn), so that the driver compiles its code for them then and not in
  // the middle of a run. A frame takes further states while its warm-up has taken less than
  // warmUpMsPerFrame, and always one.
  bool warmUp = true;
  double warmUpMsPerFrame = 4.0;
  // The warm-up waits until the engine's clock has run this long: a first scene that opens with
  // a fade and then stands still hides the warm-up's long frames where nothing moves.
  double warmUpAfterSeconds = 0.0;
};

// What the last frame cost.
struct FrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int meshUploads = 0;  // meshes whose buffers were made this frame (0 once all are cached)
  int particlesDrawn = 0;
  int uiQuads = 0;
  int glyphs = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  // Frees the GL objects: the context they were made in must be current.
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // With a current GL ES 3.0 context: compiles the shaders and loads the text atlas. False, with
  // the shader's log in *error, when a shader does not compile or link. A missing or damaged
  // atlas is not fatal: it is reported once, naming the file, and texts are skipped.
  bool Init(const RendererSettings& settings, std::string* error);
  bool HasFont() const;

  // Draws the engine's frame into the current framebuffer of pixelWidth x pixelHeight.
  void Render(Engine& engine, int pixelWidth, int pixelHeight);
  const FrameStats& LastFrameStats() const;
  // States of the warm-up still to draw (0 once it is done, or without one).
  int WarmUpStepsLeft() const;

  // Writes what was last drawn (before it is presented) as an RGB PNG, top row first. False,
  // with a message naming the file, when it cannot be read back or written.
  bool SaveScreenshot(const std::string& path) const;

  struct State;

 private:
  std::unique_ptr<State> _state;
};

}  // namespace engine::gl
