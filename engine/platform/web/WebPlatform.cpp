#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr double MAX_FRAME_DELTA = 1.0 / 3.0;
constexpr double DEFAULT_FRAME_DELTA = 1.0 / 60.0;

}  // namespace

// The safe-area insets in CSS pixels (top, right, bottom, left), from a probe element whose
// padding is env(safe-area-inset-*): the page cannot read env() any other way.
EM_JS(void, snowlark_read_safe_insets, (double* out), {
  var probe = document.getElementById('snowlark-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'snowlark-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(style[sides[i]]) || 0;
});

// navigator.language into `out` (a short code such as "en-GB"), empty when there is none.
EM_JS(void, snowlark_browser_language, (char* out, int capacity), {
  stringToUTF8(navigator.language || "", out, capacity);
});

// Follows the page's visibility: hidden (another tab, the phone's home screen) or left (pagehide,
// also when it goes into the back-forward cache). The page gets no frames meanwhile, so a leave
// is kept until the game asks for it.
EM_JS(void, snowlark_watch_page_visibility, (), {
  var page = Module.snowlarkPageVisibility = {hidden: document.hidden, left: document.hidden, unloaded: false};
  var follow = function() {
    var hidden = document.hidden || page.unloaded;
    if (hidden && !page.hidden) page.left = true;
    page.hidden = hidden;
  };
  document.addEventListener('visibilitychange', follow);
  window.addEventListener('pagehide', function() { page.unloaded = true; follow(); });
  window.addEventListener('pageshow', function() { page.unloaded = false; follow(); });
});

EM_JS(int, snowlark_take_page_left, (), {
  var page = Module.snowlarkPageVisibility;
  if (!page || !page.left) return 0;
  page.left = false;
  return 1;
});

EM_JS(int, snowlark_page_hidden, (), {
  var page = Module.snowlarkPageVisibility;
  return page && page.hidden ? 1 : 0;
});

EM_JS(void, snowlark_open_tab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

// The share sheet (navigator.share) where the browser has one, else the clipboard: 2 shared, 1
// copied, 0 neither. Both answer later (a promise); a refusal then is logged. They need the
// player's tap shortly before, which the game's button just had. What was asked is kept for the
// page's tests in window.snowlarkLastShare.
EM_JS(int, snowlark_share, (const char* text, int allowSheet), {
  var value = UTF8ToString(text);
  var log = function(how) { window.snowlarkLastShare = {how: how, text: value}; };
  if (allowSheet && navigator.share) {
    log('shared');
    navigator.share({title: 'Snowlark', url: value}).catch(function(e) { console.warn('snowlark: not shared: ' + e); });
    return 2;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    log('copied');
    navigator.clipboard.writeText(value).catch(function(e) { console.warn('snowlark: not copied: ' + e); });
    return 1;
  }
  log('failed');
  return 0;
});

namespace engine::web {

WebPlatform::WebPlatform(const WebPlatformOptions& options) : _options(options), _start(emscripten_get_now()) {}

WebPlatform::~WebPlatform() {
  emscripten_html5_remove_all_event_listeners();
  if (_context) emscripten_webgl_make_context_current(_context);
  _renderer.reset();
  if (_context) emscripten_webgl_destroy_context(_context);
}

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebPlatformOptions& options, std::string* error) {
  std::unique_ptr<WebPlatform> platform(new WebPlatform(options));
  if (!platform->Start(error)) return nullptr;
  return platform;
}

bool WebPlatform::Start(std::string* error) {
  // The canvas at its size first: a context made at the default size is made over again.
  ReadSizes();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  // On dense screens (a phone's 2x and 3x) the pixels are too small for jagged edges to show,
  // and multisampling that many pixels costs a phone's GPU dearly.
  attributes.antialias = emscripten_get_device_pixel_ratio() < 2 ? EM_TRUE : EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  // The renderer is WebGL 2 core and nothing more; switching on every extension the browser
  // offers is a good part of making the context. (page.js may have made this context already,
  // for its WebGL 2 test, with these same attributes: keep the two alike.)
  attributes.enableExtensionsByDefault = EM_FALSE;
  _context = emscripten_webgl_create_context(CANVAS, &attributes);
  if (_context <= 0) {
    _context = 0;
    if (error) *error = "this browser cannot draw the game: it has no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(_context);

  _renderer = std::make_unique<gl::GlRenderer>();
  gl::RendererSettings settings;
  settings.fontFolder = _options.assetsPath + "/Fonts";
  settings.warmUpAfterSeconds = _options.warmUpAfterSeconds;
  std::string rendererError;
  if (!_renderer->Init(settings, &rendererError)) {
    if (error) *error = "the WebGL 2 renderer could not start: " + rendererError;
    return false;
  }
  if (_options.language) {
    _language = *_options.language;
  } else {
    char code[64] = {};
    snowlark_browser_language(code, sizeof code);
    _language = LanguageFromCode(code);
  }
  InstallCallbacks();
  snowlark_watch_page_visibility();
  return true;
}

void WebPlatform::InstallCallbacks() {
  emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, &WebPlatform::OnMouse);
  // Moves and releases outside the canvas still belong to a press that began on it.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
  emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, &WebPlatform::OnTouch);
  emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, &WebPlatform::OnTouch);
  emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, &WebPlatform::OnTouch);
  emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, &WebPlatform::OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebPlatform::OnResize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, [](int, const EmscriptenOrientationChangeEvent*, void* self) {
    static_cast<WebPlatform*>(self)->_sizeDirty = true;
    return EM_FALSE;
  });
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebPlatform::OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebPlatform::OnVisibility);
}

void WebPlatform::ReadSizes() {
  _sizeDirty = false;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
  _pixelRatio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  if (cssWidth < 1 || cssHeight < 1) return;  // hidden: keep the last real size
  _cssWidth = cssWidth;
  _cssHeight = cssHeight;
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * _pixelRatio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * _pixelRatio)));
  int currentWidth = 0, currentHeight = 0;
  emscripten_get_canvas_element_size(CANVAS, &currentWidth, &currentHeight);
  if (currentWidth != width || currentHeight != height) emscripten_set_canvas_element_size(CANVAS, width, height);
  _screen.width = width;
  _screen.height = height;

  double insets[4] = {};
  snowlark_read_safe_insets(insets);
  const auto px = [&](double css) { return static_cast<float>(std::clamp(css * _pixelRatio, 0.0, 1e5)); };
  const float top = px(insets[0]), right = px(insets[1]), bottom = px(insets[2]), left = px(insets[3]);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  _screen.safeArea = Rect{std::min(left, w), std::min(bottom, h), std::max(0.0f, w - left - right), std::max(0.0f, h - top - bottom)};
  // A phone's physical density is not exposed, but a CSS pixel is what a phone's system calls a
  // density-independent pixel: its parts (a 320 x 50 banner) are that many CSS pixels.
  _screen.dpi = static_cast<float>(DP_REFERENCE_DPI * _pixelRatio);
  _input.SetViewport(static_cast<float>(cssWidth), static_cast<float>(cssHeight), width, height);
}

double WebPlatform::RealTime() const {
  return _options.fixedDelta ? _fixedTime : (emscripten_get_now() - _start) / 1000.0;
}

double WebPlatform::NextFrameDelta() {
  if (_options.fixedDelta) {
    _fixedTime += *_options.fixedDelta;
    return *_options.fixedDelta;
  }
  const double now = (emscripten_get_now() - _start) / 1000.0;
  if (_lastFrameTime < 0) {
    _lastFrameTime = now;
    return DEFAULT_FRAME_DELTA;
  }
  // A tab that was hidden comes back without a jump: long gaps count as one slow frame.
  const double delta = std::clamp(now - _lastFrameTime, 0.0, MAX_FRAME_DELTA);
  _lastFrameTime = now;
  return delta;
}

void WebPlatform::PollEvents(InputState& input) {
  if (_sizeDirty) ReadSizes();
  _input.Poll(input);
}

void WebPlatform::Render(Engine& engine) {
  if (!_drawNextFrame) return;
  // The browser presents the frame itself after this returns, so the render time is our own
  // drawing and the GL calls' submission.
  FrameTimings& timings = engine.Timings();
  const FrameTimings::Clock::time_point drawStart = timings.enabled ? FrameTimings::Now() : FrameTimings::Clock::time_point{};
  emscripten_webgl_make_context_current(_context);
  _renderer->Render(engine, _screen.width, _screen.height);
  if (timings.enabled) timings.renderSeconds += FrameTimings::Seconds(drawStart, FrameTimings::Now());
}

void WebPlatform::OpenURL(const std::string& url) { snowlark_open_tab(url.c_str()); }

bool WebPlatform::TakeSentToBackground() { return snowlark_take_page_left() != 0; }

bool WebPlatform::InBackground() const { return snowlark_page_hidden() != 0; }

bool WebPlatform::CopyToClipboard(const std::string& text) { return snowlark_share(text.c_str(), 0) == 1; }

ShareResult WebPlatform::Share(const std::string& text) {
  const int how = snowlark_share(text.c_str(), 1);
  return how == 2 ? ShareResult::Shared : how == 1 ? ShareResult::Copied : ShareResult::Failed;
}

// --- the page's events ----------------------------------------------------------------------------

EM_BOOL WebPlatform::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  WebInputEvent e;
  e.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInputKind::MouseDown
           : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebInputKind::MouseUp
                                              : WebInputKind::MouseMove;
  e.x = static_cast<float>(event->targetX);
  e.y = static_cast<float>(event->targetY);
  platform._input.Push(e);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebPlatform::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    WebInputEvent e;
    e.kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInputKind::TouchStart
             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInputKind::TouchMove
                                                  : WebInputKind::TouchEnd;
    e.touchId = static_cast<int32_t>(t.identifier);
    e.x = static_cast<float>(t.targetX);
    e.y = static_cast<float>(t.targetY);
    platform._input.Push(e);
  }
  return EM_TRUE;  // no page scroll, zoom or mouse events made up from the touch
}

EM_BOOL WebPlatform::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  const KeyCode key = KeyFromDom(event->key);
  if (key == KeyCode::None) return EM_FALSE;  // the browser's own keys keep working
  if (event->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_TRUE;
  WebInputEvent e;
  e.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebInputKind::KeyDown : WebInputKind::KeyUp;
  e.key = key;
  platform._input.Push(e);
  // Backspace and Space would navigate back or scroll the page.
  return EM_TRUE;
}

EM_BOOL WebPlatform::OnResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebPlatform*>(self)->_sizeDirty = true;
  return EM_FALSE;
}

EM_BOOL WebPlatform::OnFocus(int, const EmscriptenFocusEvent*, void* self) {
  WebInputEvent e;
  e.kind = WebInputKind::ReleaseAll;
  static_cast<WebPlatform*>(self)->_input.Push(e);
  return EM_FALSE;
}

EM_BOOL WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  if (event->hidden) {
    WebInputEvent e;
    e.kind = WebInputKind::ReleaseAll;
    platform._input.Push(e);
  }
  platform._sizeDirty = true;
  return EM_FALSE;
}

}  // namespace engine::web
