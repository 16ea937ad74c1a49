#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <vector>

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
  bool warmUpPending = true;
  FrameStats stats;
  int width = 0;
  int height = 0;
};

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
  _state->warmUpPending = settings.warmUp;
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

  bool multisampled = false;
  if (s.multisamples > 1) {
    std::string why;
    multisampled = s.multisample.Begin(pixelWidth, pixelHeight, s.multisamples, &why);
    if (!multisampled) {
      LogWarning(why + "; drawing without multisampling");
      s.multisamples = 0;  // said once
    }
  }

  if (s.warmUpPending) {
    s.warmUpPending = false;
    s.scene.WarmUp(pixelWidth, pixelHeight);
    s.ui.WarmUp(pixelWidth, pixelHeight);
  }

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

bool GlRenderer::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgb;
  if (!ReadFramePixels(_state->width, _state->height, &rgb)) {
    LogError("cannot write the screenshot " + path + ": the frame could not be read back");
    return false;
  }
  return WritePng(path, _state->width, _state->height, rgb);
}

}  // namespace engine::gl
