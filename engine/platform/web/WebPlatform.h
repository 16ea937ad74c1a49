// engine::web::WebPlatform: the browser backend, on Emscripten's own APIs.
//
// The page's <canvas id="canvas"> with a WebGL2 context drawn by the GL ES renderer, sized by
// devicePixelRatio (sharp on a phone) and resized with the window and the orientation; the
// safe area from CSS env(safe-area-inset-*), read at start and on every resize; touch, mouse and
// keys through html5.h; the language from navigator.language; links open in a new tab; a hidden
// or left page reported as the app in the background. The
// browser owns the loop: the program calls Engine::Frame from emscripten_set_main_loop.
//
// Start one with CreateWebPlatform; null with the reason when the browser has no WebGL2.
#pragma once

#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Platform.h"
#include "engine/platform/web/WebInputMapper.h"

namespace engine::gl {
class GlRenderer;
}

namespace engine::web {

struct WebPlatformOptions {
  std::string assetsPath = "/assets";
  std::string dataPath = "/data";
  std::optional<SystemLanguage> language;  // empty: navigator.language
  // Frames advance by this many seconds instead of the real time (the bot's runs repeat).
  std::optional<double> fixedDelta;
  // The renderer's warm-up begins once the game's clock has run this long (see
  // gl::RendererSettings::warmUpAfterSeconds).
  double warmUpAfterSeconds = 0.0;
};

class WebPlatform final : public Platform {
 public:
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void PollEvents(InputState& input) override;
  double NextFrameDelta() override;
  double RealTime() const override;
  void Render(Engine& engine) override;
  ScreenMetrics Screen() const override { return _screen; }
  RuntimePlatform Runtime() const override { return RuntimePlatform::Web; }
  SystemLanguage Language() const override { return _language; }
  std::string PersistentDataPath() const override { return _options.dataPath; }
  std::string AssetsPath() const override { return _options.assetsPath; }
  void OpenURL(const std::string& url) override;
  // A hidden tab (another tab, the phone's home screen) or a page being left (pagehide).
  bool TakeSentToBackground() override;
  bool InBackground() const override;

  // navigator.clipboard; and navigator.share, where the browser has it (most phones).
  bool CopyToClipboard(const std::string& text) override;
  ShareResult Share(const std::string& text) override;

  gl::GlRenderer& Renderer() { return *_renderer; }
  // Whether the next Render draws (a fast-forwarding bot draws only the last of its frames).
  void SetDrawNextFrame(bool draw) { _drawNextFrame = draw; }
  bool DrawsNextFrame() const { return _drawNextFrame; }
  // The canvas's size in CSS pixels and the device pixel ratio last read.
  double CssWidth() const { return _cssWidth; }
  double CssHeight() const { return _cssHeight; }
  double PixelRatio() const { return _pixelRatio; }

 private:
  friend std::unique_ptr<WebPlatform> CreateWebPlatform(const WebPlatformOptions& options, std::string* error);
  explicit WebPlatform(const WebPlatformOptions& options);
  bool Start(std::string* error);
  void InstallCallbacks();
  void ReadSizes();

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

  WebPlatformOptions _options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
  std::unique_ptr<gl::GlRenderer> _renderer;
  WebInputMapper _input;
  ScreenMetrics _screen{};
  SystemLanguage _language = SystemLanguage::Unknown;
  double _cssWidth = 0, _cssHeight = 0, _pixelRatio = 1;
  bool _sizeDirty = true;
  bool _drawNextFrame = true;
  double _start = 0;
  double _lastFrameTime = -1;
  double _fixedTime = 0;
};

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebPlatformOptions& options, std::string* error);

}  // namespace engine::web
