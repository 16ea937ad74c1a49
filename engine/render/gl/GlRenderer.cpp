#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneView.h"
#include "engine/render/gl/MultisampleTarget.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/SdfFont.h"
#include "engine/render/gl/SdfTextMeasure.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/render/gl/UiPass.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::gl {

struct GlRenderer::State {
  ScenePass scene;
  UiPass ui;
  render::SceneView view;
  UiBatch batch;
  SdfFont font;
  SdfTextMeasure measure{font};  // the UI fits and checks texts with the font they are drawn in
  bool hasFont = false;
  MultisampleTarget multisample;
  int multisamples = 0;
  // The warm-up's next step: the multisampled target's resolve, the UI pass's state, then the
  // 3D pass's (see ScenePass).
  static constexpr int WARM_UP_STEPS = 2 + ScenePass::WARM_UP_STEPS;
  int warmUpStep = 0;
  int warmUpSteps = WARM_UP_STEPS;
  double warmUpMsPerFrame = 4.0;
  double warmUpAfterSeconds = 0.0;
  uint64_t frames = 0;
  FrameStats stats;
  int width = 0;
  int height = 0;
};

namespace {

bool BeginMultisampled(GlRenderer::State& s, int pixelWidth, int pixelHeight) {
  std::string why;
  if (s.multisample.Begin(pixelWidth, pixelHeight, s.multisamples, &why)) return true;
  LogWarning(why + "; drawing without multisampling");
  s.multisamples = 0;  // said once
  return false;
}

// Takes the warm-up's next steps, at least one, while this frame's warm-up has taken less than
// its time. With a multisampled target the steps draw into it, so that the code they build is
// the one the frames after the warm-up use; the first step resolves it once, as every frame will.
void WarmUp(GlRenderer::State& s, int pixelWidth, int pixelHeight) {
  const auto begun = std::chrono::steady_clock::now();
  const bool multisampled = s.multisamples > 1 && BeginMultisampled(s, pixelWidth, pixelHeight);
  bool resolve = false;
  do {
    const int step = s.warmUpStep++;
    if (step == 0 && multisampled) {
      // Cleared once whole, so the driver's first touch of its memory is taken here too.
      memory::DriverCallScope driver;
      glViewport(0, 0, pixelWidth, pixelHeight);
      glClearColor(0, 0, 0, 1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      resolve = true;
    }
    else if (step == 1)
      s.ui.WarmUp(pixelWidth, pixelHeight);
    else
      s.scene.WarmUpStep(step - 2, pixelWidth, pixelHeight);
  } while (s.warmUpStep < s.warmUpSteps &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count() < s.warmUpMsPerFrame);
  // The frame drawn next clears whatever the warm-up left on the surface.
  if (resolve)
    s.multisample.Resolve();
  else if (multisampled)
    s.multisample.End();
}

}  // namespace

GlRenderer::GlRenderer() : _state(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() {
  if (Engine::HasCurrent() && Engine::Current().Ui().GetTextMeasure() == &_state->measure) Engine::Current().Ui().SetTextMeasure(nullptr);
}

bool GlRenderer::Init(const RendererSettings& settings, std::string* error) {
  if (!_state->scene.Init(error)) return false;
  if (!_state->ui.Init(error)) return false;
  std::string fontError;
  _state->hasFont = _state->font.Load(settings.fontFolder, settings.fontName, settings.faceName, &fontError);
  if (!_state->hasFont) LogError(fontError + "; texts are not drawn");
  _state->ui.SetFont(_state->hasFont ? &_state->font : nullptr);
  _state->multisamples = settings.multisamples;
  _state->warmUpSteps = settings.warmUp ? State::WARM_UP_STEPS : 0;
  _state->warmUpMsPerFrame = settings.warmUpMsPerFrame;
  _state->warmUpAfterSeconds = settings.warmUpAfterSeconds;
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
    if (error) *error = "the GL driver reported error " + std::to_string(glError) + " while setting up the renderer";
    return false;
  }
  return true;
}

bool GlRenderer::HasFont() const { return _state->hasFont; }

void GlRenderer::Render(Engine& engine, int pixelWidth, int pixelHeight) {
  State& s = *_state;
  s.stats = FrameStats{};
  s.width = pixelWidth;
  s.height = pixelHeight;
  if (pixelWidth <= 0 || pixelHeight <= 0) return;

  // Not in the first frame: the logo shows as soon as it can, and the warm-up follows behind it.
  const bool warming = s.warmUpStep < s.warmUpSteps;
  if (s.frames++ > 0 && warming && engine.GetClock().UnscaledTimeSinceStart() >= s.warmUpAfterSeconds) WarmUp(s, pixelWidth, pixelHeight);

  // While the warm-up lasts the frames (the logo's, flat) are drawn straight to the surface:
  // the multisampled target's code is built by the warm-up, not by the first frame.
  bool multisampled = false;
  if (s.multisamples > 1 && !warming) multisampled = BeginMultisampled(s, pixelWidth, pixelHeight);

  s.view.Gather(engine.GetRenderWorld());
  s.scene.Draw(s.view, pixelWidth, pixelHeight, s.stats);

  if (s.hasFont) engine.Ui().SetTextMeasure(&s.measure);
  const ui::DrawList& list = engine.Ui().BuildDrawList();
  s.batch.Clear();
  const float pixelsPerUnit = ui::Canvas::ScaleFactor();
  for (const ui::DrawItem& item : list.Items()) s.batch.Add(item, s.hasFont ? &s.font : nullptr, pixelsPerUnit);
  s.ui.Draw(s.batch, pixelWidth, pixelHeight, s.stats);
  if (multisampled) s.multisample.Resolve();
}

const FrameStats& GlRenderer::LastFrameStats() const { return _state->stats; }

int GlRenderer::WarmUpStepsLeft() const { return std::max(0, _state->warmUpSteps - _state->warmUpStep); }

bool GlRenderer::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgb;
  if (!ReadFramePixels(_state->width, _state->height, &rgb)) {
    LogError("cannot write the screenshot " + path + ": the frame could not be read back");
    return false;
  }
  return WritePng(path, _state->width, _state->height, rgb);
}

}  // namespace engine::gl
