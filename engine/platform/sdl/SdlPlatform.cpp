/*
 * Runs the game on SDL: it opens a window or an offscreen surface with an OpenGL ES 3 context,
 * feeds SDL events to the input mapper, and draws, presents and paces frames. CreateSdlPlatform
 * builds the object and calls Start, which needs video before the window and a current context
 * before the renderer; whatever a failed start leaves behind, the destructor takes down. ReadSizes
 * keeps the window and screen sizes that PollEvents refreshes and Render draws with. Game time may
 * advance by a fixed step, while presenting and pacing are measured on the real clock.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include <GLES3/gl3.h>

#include "engine/app/MemoryStats.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/GlDriverLeakGuard.h"
#include "engine/platform/sdl/SdlSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace engine::sdl {

namespace {

// A frame that took longer than this (a dragged window, a debugger stop) counts as this long, so
// the game does not jump ahead.
constexpr double MAX_FRAME_DELTA = 1.0 / 3.0;
// Used for the first frame of a real-time run, which has no earlier frame to measure from, and as
// the default step offscreen.
constexpr double DEFAULT_FRAME_DELTA = 1.0 / 60.0;
// Room left for the desktop's panels when a window is shrunk to fit the display.
constexpr int DISPLAY_MARGIN = 80;
// SDL refuses windows (offscreen ones too) larger than this on a side.
constexpr int LARGEST_SDL_WINDOW = 16384;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options)
    : _options(options), _input(options.runtime), _start(std::chrono::steady_clock::now()) {
  // A step given by the caller is kept. This is settled here because NextFrameDelta and RealTime
  // choose their clock by whether fixedDelta has a value.
  if (_options.offscreen && !_options.fixedDelta) _options.fixedDelta = DEFAULT_FRAME_DELTA;
}

// Also runs after a start that stopped halfway, so each step checks that its part was made. The
// renderer is reset by hand because members are destroyed only after this body, when the context
// would be gone.
SdlPlatform::~SdlPlatform() {
  if (_context) SDL_GL_MakeCurrent(_window, _context);
  _renderer.reset();  // its GL objects go while the context is still current
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  // SDL counts subsystem starts, so this undoes exactly the one successful start, with the same
  // flags.
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error, SdlStartFailure* failure) {
  // The constructor is private and this function a friend, so std::make_unique could not reach it.
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(options));
  if (failure) *failure = SdlStartFailure::None;
  // Start records a kind of failure only for frames that are too large. Everything else, such as a
  // data folder that cannot be made, is reported as MissingSupport. Returning null destroys the
  // platform and with it whatever Start had opened.
  if (!platform->Start(error)) {
    if (failure)
      *failure = platform->_startFailure == SdlStartFailure::None ? SdlStartFailure::MissingSupport : platform->_startFailure;
    return nullptr;
  }
  return platform;
}

bool SdlPlatform::Start(std::string* error) {
  if (_options.width <= 0 || _options.height <= 0) {
    SetError(error, "window size " + std::to_string(_options.width) + "x" + std::to_string(_options.height) +
                        " is not positive");
    return false;
  }
  // SDL picks its driver while video starts, so the hint must come first. Override priority makes
  // it win over an SDL_VIDEODRIVER environment variable, which a plain SDL_SetHint would not.
  if (_options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // GL ES through EGL and libGLESv2 (the library the renderer calls), also on X11.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The driver is chosen by now; resetting the hint, on failure too, keeps it from steering a
  // later start of SDL's video in the same process.
  if (_options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) {
    SetError(error, std::string("no display: SDL could not start its video") +
                        (_options.offscreen ? " with the offscreen driver" : "") + " (" + SDL_GetError() +
                        "); run with --offscreen or --headless where there is no screen");
    return false;
  }
  _videoStarted = true;

  if (!OpenWindow(error)) return false;

  _renderer = std::make_unique<gl::GlRenderer>();
  gl::RendererSettings settings;
  settings.fontFolder = _options.assetsPath + "/Fonts";
  settings.warmUpAfterSeconds = _options.warmUpAfterSeconds;
  // An offscreen surface has no samples of its own: the renderer draws into a multisampled
  // framebuffer and resolves it, so pictures have the smooth edges the window has.
  if (_options.offscreen) settings.multisamples = std::max(_options.multisamples, 0);
  std::string rendererError;
  // Needs the context OpenWindow has just made current.
  if (!_renderer->Init(settings, &rendererError)) {
    SetError(error, "the OpenGL ES renderer could not start: " + rendererError);
    return false;
  }

  if (!_options.dataPath.empty()) {
    _dataPath = _options.dataPath;
    std::error_code ec;
    // A folder that already exists is no error, so only ec is looked at, not the returned bool.
    std::filesystem::create_directories(_dataPath, ec);
    if (ec) {
      SetError(error, "no folder for saved data: cannot make " + _dataPath + " (" + ec.message() + ")");
      return false;
    }
  } else {
    // PrefPath fills in *error itself, so an empty result needs no further message.
    _dataPath = PrefPath(PREF_ORGANISATION, PREF_APP, error);
    if (_dataPath.empty()) return false;
  }
  _language = _options.language ? *_options.language : PreferredLanguage();
  return true;
}

// Leaves a current context and the sizes read when it succeeds. The size limit is checked before
// SDL is asked for a window and the GPU's own limit after, since that can only be queried through
// a context.
bool SdlPlatform::OpenWindow(std::string* error) {
  int width = _options.width;
  int height = _options.height;
  if (!_options.offscreen) {
    SDL_Rect usable{};
    // Only the height is fitted, and the width follows by the same factor. With 680 usable points,
    // a 450x800 window may be 600 high: the factor is 0.75 and the window becomes 337x600.
    // Requiring more than the margin keeps the factor positive.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > DISPLAY_MARGIN && height > usable.h - DISPLAY_MARGIN) {
      const double shrink = static_cast<double>(usable.h - DISPLAY_MARGIN) / height;
      width = std::max(1, static_cast<int>(width * shrink));
      height = std::max(1, static_cast<int>(height * shrink));
    }
  }

  // Checked after shrinking, so a tall window that now fits is accepted. Refusing here reports
  // FrameTooLarge, where a failed SDL_CreateWindow would count as MissingSupport.
  if (width > LARGEST_SDL_WINDOW || height > LARGEST_SDL_WINDOW) {
    _startFailure = SdlStartFailure::FrameTooLarge;
    SetError(error, "a frame of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is too large: SDL makes windows of up to " +
                        std::to_string(LARGEST_SDL_WINDOW) + " pixels a side");
    return false;
  }

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. The reset drops values left by an earlier window in this process.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const int samples = _options.offscreen ? 0 : std::max(_options.multisamples, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (_options.resizable && !_options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (_options.offscreen) flags |= SDL_WINDOW_HIDDEN;

  // Multisampled first; if the driver has no such frame, a plain one.
  for (int attempt = samples > 0 ? 0 : 1; attempt < 2 && !_context; ++attempt) {
    // Attempt 0 asks for samples and attempt 1 does not; with no samples wanted the loop starts at
    // 1. It either ends with both a window and a context or returns false. The window is made anew
    // for each attempt because its pixel format is fixed at creation.
    const bool multisampled = attempt == 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? samples : 0);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
      if (multisampled) continue;
      SetError(error, std::string("cannot open a window of ") + std::to_string(width) + "x" + std::to_string(height) +
                          " on the \"" + SDL_GetCurrentVideoDriver() + "\" video driver (" + SDL_GetError() + ")");
      return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
      // Copied before the window is destroyed, as later SDL calls may replace the error text.
      const std::string reason = SDL_GetError();
      SDL_DestroyWindow(_window);
      // Cleared so that the destructor does not destroy the same window again if the start fails
      // here.
      _window = nullptr;
      if (multisampled) continue;
      SetError(error, "no OpenGL ES 3.0 context on the \"" + std::string(SDL_GetCurrentVideoDriver()) +
                          "\" video driver (" + reason + "); the game needs OpenGL ES 3.0 (Mesa's llvmpipe will do)");
      return false;
    }
  }
  KeepGlDriverLoaded();
  if (SDL_GL_MakeCurrent(_window, _context) != 0) {
    SetError(error, std::string("cannot use the OpenGL ES context (") + SDL_GetError() + ")");
    return false;
  }
  // Some drivers hand out a lower version than asked for; the renderer's shaders need 3.0.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  // "OpenGL ES 3.2 Mesa" gives major 3 and passes. A desktop GL string, which starts with the
  // number, does not match and is refused.
  if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
    SetError(error, std::string("no OpenGL ES 3.0 context: the driver gave \"") + (version ? version : "nothing") + "\"");
    return false;
  }
  // Must come before FrameFitsGpu, which compares the drawable's pixels in _screen; on HiDPI these
  // exceed the window's points.
  ReadSizes();
  return FrameFitsGpu(error);
}

bool SdlPlatform::FrameFitsGpu(std::string* error) {
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  // The tighter limit counts on each side: a viewport of 32768 with a renderbuffer of 16384 allows
  // 16384. A limit of zero or less means the driver gave no answer, and the frame is let through.
  const int largestWidth = std::min(viewport[0], renderbuffer);
  const int largestHeight = std::min(viewport[1], renderbuffer);
  if (largestWidth <= 0 || largestHeight <= 0 || (_screen.width <= largestWidth && _screen.height <= largestHeight)) return true;
  _startFailure = SdlStartFailure::FrameTooLarge;
  SetError(error, "a frame of " + std::to_string(_screen.width) + "x" + std::to_string(_screen.height) +
                      " pixels is too large for the GPU, which draws up to " + std::to_string(largestWidth) + "x" +
                      std::to_string(largestHeight));
  return false;
}

// Recomputes everything that depends on the window's size or display, so it runs at the start and
// again on each window event that may change either.
void SdlPlatform::ReadSizes() {
  SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
  int pixelWidth = 0, pixelHeight = 0;
  SDL_GL_GetDrawableSize(_window, &pixelWidth, &pixelHeight);
  _minimized = (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0 || pixelWidth <= 0 || pixelHeight <= 0;
  if (pixelWidth > 0 && pixelHeight > 0) {
    // A minimised window keeps the last real size, so the game's layout does not collapse.
    _screen.width = pixelWidth;
    _screen.height = pixelHeight;
  }
  // Without an override the safe area is rebuilt from the current size, so it follows a resize.
  _screen.safeArea = _options.safeArea ? *_options.safeArea
                                       : Rect{0, 0, static_cast<float>(_screen.width), static_cast<float>(_screen.height)};
  float dpi = 0;
  // SDL returns a negative index on failure; the first display stands in.
  const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
  // A 450-point window with 900 pixels has a ratio of 2, so the fallback density is twice
  // DP_REFERENCE_DPI. A width of zero gives 1 instead of a division by zero.
  const float pixelRatio = _windowWidth > 0 ? static_cast<float>(_screen.width) / static_cast<float>(_windowWidth) : 1.0f;
  if (_options.dpi)
    dpi = *_options.dpi;
  else if (_options.offscreen || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0))
    dpi = DP_REFERENCE_DPI * pixelRatio;  // one window point for each dp
  _screen.dpi = dpi;
  // SDL reports the mouse in window points while the screen is measured in pixels, so the mapper
  // is given both sizes.
  _input.SetViewport(_windowWidth, _windowHeight, _screen.width, _screen.height);
}

// --- frame ------------------------------------------------------------------------------------

double SdlPlatform::Now() const {
  // A steady clock does not jump when the system time is changed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double SdlPlatform::RealTime() const { return _options.fixedDelta ? _fixedTime : Now(); }

// Advances the clock, so it must be called once per frame. In fixed mode it also moves the time
// RealTime returns, which therefore stands still within a frame.
double SdlPlatform::NextFrameDelta() {
  if (_options.fixedDelta) {
    _fixedTime += *_options.fixedDelta;
    return *_options.fixedDelta;
  }
  const double now = Now();
  // The initial -1 marks that no frame has begun; the time spent starting up is not counted as a
  // frame.
  if (_lastFrameTime < 0) {
    _lastFrameTime = now;
    return DEFAULT_FRAME_DELTA;
  }
  const double delta = now - _lastFrameTime;
  // Stored before clamping, so the excess is dropped, not carried over: a stall of 2 s yields 1/3
  // s, and the next delta starts from now. RealTime still counts the whole stall.
  _lastFrameTime = now;
  return std::clamp(delta, 0.0, MAX_FRAME_DELTA);
}

// The scope closes with the call, so PollEvents handles the event outside it.
bool SdlPlatform::PollOneEvent(SDL_Event& event) {
  memory::DriverCallScope driver;
  return SDL_PollEvent(&event) != 0;
}

void SdlPlatform::PollEvents(InputState& input) {
  _input.BeginPoll(input);
  SDL_Event event;
  while (PollOneEvent(event)) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // Only raises a flag that nothing here lowers; the remaining events are still handled.
        _closeRequested = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      // Both events may come for one trip to the background; SetInBackground ignores the second.
      case SDL_APP_DIDENTERBACKGROUND: SetInBackground(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetInBackground(false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: ReadSizes(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            ReadSizes();
            SetInBackground(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            ReadSizes();
            SetInBackground(false);
            break;
          default: break;
        }
        _input.Handle(event, input);  // focus changes release held input
        break;
      default:
        _input.Handle(event, input);
        break;
    }
  }
}

// Acts on changes only, so the listener hears each transition once. _sentToBackground stays set
// even if the app returns within the same poll, until TakeSentToBackground clears it.
void SdlPlatform::SetInBackground(bool inBackground) {
  if (inBackground == _inBackground) return;
  _inBackground = inBackground;
  if (inBackground) _sentToBackground = true;
  if (_backgroundListener) _backgroundListener(inBackground);
}

void SdlPlatform::ApplySwapInterval(int vSyncCount) {
  // Starting from -1 makes the first call go through even for an interval of 0.
  if (vSyncCount == _appliedVSync) return;
  _appliedVSync = vSyncCount;
  if (_options.offscreen) {
    _vSyncAccepted = false;
    return;
  }
  {
    memory::DriverCallScope driver;
    // The flag keeps the answer to the requested count. If 2 is refused, the fallback to 1 is set
    // but the flag stays false, so the pacer still learns that the request was not met.
    _vSyncAccepted = SDL_GL_SetSwapInterval(vSyncCount) == 0;
    // Refused every n-th refresh: wait for each one at least, and the pacer skips the others.
    if (!_vSyncAccepted && vSyncCount > 1) SDL_GL_SetSwapInterval(1);
  }
  if (!_vSyncAccepted && vSyncCount > 0)
    LogInfo(std::string("the display driver refused a swap interval of ") + std::to_string(vSyncCount) + " (" +
            SDL_GetError() + "); frames are paced by sleeping instead");
}

// Looks up the display anew each time, as the window may have moved. SDL gives 0 for an unknown
// rate, and 60 is assumed then.
double SdlPlatform::RefreshRate() const {
  memory::DriverCallScope driver;  // asked every frame a window paces itself
  SDL_DisplayMode mode{};
  const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60.0;
}

void SdlPlatform::Render(Engine& engine) {
  const Clock& clock = engine.GetClock();
  // Comes before the swap below, which the interval governs.
  ApplySwapInterval(clock.VSyncCount());

  // Set here for minimised frames, which skip the swap; drawn frames set it again just before
  // swapping.
  double waitStart = Now();
  if (!_minimized) {
    FrameTimings& timings = engine.Timings();
    const FrameTimings::Clock::time_point drawStart = timings.enabled ? FrameTimings::Now() : FrameTimings::Clock::time_point{};
    _renderer->Render(engine, _screen.width, _screen.height);
    // Must happen before the swap, after which the back buffer's content is undefined. Clearing
    // the path makes one request write one file; a request made while minimised waits for the next
    // drawn frame.
    if (!_screenshotPath.empty()) {
      _lastScreenshotWritten = _renderer->SaveScreenshot(_screenshotPath);
      _screenshotPath.clear();
    }
    // The frame's own drawing ends here; what follows is waiting for the display (or, offscreen,
    // for the driver to finish drawing).
    if (timings.enabled) timings.renderSeconds += FrameTimings::Seconds(drawStart, FrameTimings::Now());
    {
      memory::DriverCallScope driver;
      waitStart = Now();
      SDL_GL_SwapWindow(_window);
      // An offscreen surface's swap shows nothing and waits for nothing; finishing the frame here
      // lets the driver retire its work instead of queueing frame after frame of it.
      if (_options.offscreen) glFinish();
      _lastPresentTime = Now();
      ++_presentedFrames;
    }
  }
  // This is the final figure for offscreen frames. Windowed frames overwrite it below, once the
  // sleep is included.
  _lastPresentWait = Now() - waitStart;

  if (_options.offscreen) return;  // nobody watches: as fast as it goes
  PacingRequest request;
  request.vSyncCount = clock.VSyncCount();
  request.vSyncAccepted = _vSyncAccepted && !_minimized;  // a hidden window's swap does not wait
  request.refreshRate = RefreshRate();
  request.targetFrameRate = clock.TargetFrameRate();
  // With neither vsync nor a target rate nothing would slow a minimised window's loop, so it is
  // held to 30. A target the game has set is kept.
  if (_minimized && request.vSyncCount == 0 && request.targetFrameRate <= 0) request.targetFrameRate = 30;
  const double sleep = _pacer.AfterPresent(Now(), request);
  if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  _lastPresentWait = Now() - waitStart;
}

// A second request before the next drawn frame replaces the first.
void SdlPlatform::RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }

bool SdlPlatform::CopyToClipboard(const std::string& text) {
  memory::DriverCallScope driver;
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  LogWarning(std::string("cannot copy to the clipboard (") + SDL_GetError() + ")");
  return false;
}

void SdlPlatform::OpenURL(const std::string& url) {
  // Recorded before the offscreen check, so OpenedUrls lists the address in both modes, even if
  // the browser fails to open.
  _openedUrls.push_back(url);
  if (_options.offscreen) {
    LogInfo("offscreen run: not opening " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) LogWarning("cannot open " + url + " in the browser (" + SDL_GetError() + ")");
}

}  // namespace engine::sdl
