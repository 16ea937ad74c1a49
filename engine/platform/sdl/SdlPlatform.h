// engine::sdl::SdlPlatform: the desktop backend (and, through SDL's ports, Android's later).
//
// A portrait window with an OpenGL ES 3.0 context (sharp on HiDPI: the screen is the drawable's
// size in pixels), the mouse and touch as the one pointer, keys as key edges, vsync and the
// target frame rate from the engine's clock, and the GL ES renderer drawing each frame. Audio is
// a separate object (SdlAudioDevice) because it must close before the engine's mixer goes.
//
// Start one with CreateSdlPlatform; it returns null with the reason when there is no display or
// no GL ES 3 context, so the caller can fall back (to offscreen or headless).
//
// Threads: main thread only.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInputMapper.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

namespace engine::gl {
class GlRenderer;
}

namespace engine::sdl {

// Why a platform could not start: something the machine lacks (no display, no GL ES 3), or a
// request it cannot meet however it is set up (a frame larger than SDL or the GPU can make).
enum class SdlStartFailure { None, MissingSupport, FrameTooLarge };

class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // --- Platform -----------------------------------------------------------------------------
  void PollEvents(InputState& input) override;
  double NextFrameDelta() override;
  double RealTime() const override;
  // Draws the frame (3D, UI, overlays), writes a requested screenshot, presents, then paces.
  void Render(Engine& engine) override;
  ScreenMetrics Screen() const override { return _screen; }
  RuntimePlatform Runtime() const override { return _options.runtime; }
  SystemLanguage Language() const override { return _language; }
  std::string PersistentDataPath() const override { return _dataPath; }
  std::string AssetsPath() const override { return _options.assetsPath; }
  // Opens the browser; offscreen runs only log and record the address.
  void OpenURL(const std::string& url) override;
  bool CloseRequested() const override { return _closeRequested; }
  // SDL's clipboard (the desktop's; offscreen, one of SDL's own within the process).
  bool CopyToClipboard(const std::string& text) override;
  // A minimised or hidden window, or an app sent to the background (SDL's mobile events).
  bool TakeSentToBackground() override { return std::exchange(_sentToBackground, false); }
  bool InBackground() const override { return _inBackground; }

  // --- desktop extras ---------------------------------------------------------------------------
  // Called with true as the app goes to the background and with false as it comes back, from
  // PollEvents (the sound output stops meanwhile).
  void SetBackgroundListener(std::function<void(bool inBackground)> listener) { _backgroundListener = std::move(listener); }
  // The next rendered frame is also written to `path` as PNG (before it is presented).
  void RequestScreenshot(std::string path);
  // Whether the last requested screenshot was written (false before any).
  bool LastScreenshotWritten() const { return _lastScreenshotWritten; }
  gl::GlRenderer& Renderer() { return *_renderer; }
  SDL_Window* Window() const { return _window; }
  bool IsOffscreen() const { return _options.offscreen; }
  // Addresses OpenURL was given, in order.
  const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
  // The window's size in points (differs from the screen's pixels on HiDPI screens).
  int WindowWidth() const { return _windowWidth; }
  int WindowHeight() const { return _windowHeight; }
  const FramePacer& Pacer() const { return _pacer; }
  // Frames presented so far, and the platform clock's seconds (real time) right after the last
  // one was presented: successive presents give the frame interval the player sees.
  uint64_t PresentedFrames() const { return _presentedFrames; }
  double LastPresentTime() const { return _lastPresentTime; }
  // Real seconds the last Render spent waiting rather than working: in the swap (vsync, the
  // driver finishing an offscreen frame) and in the pacer's sleep.
  double LastPresentWaitSeconds() const { return _lastPresentWait; }

 private:
  bool PollOneEvent(SDL_Event& event);
  void SetInBackground(bool inBackground);
  friend std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error,
                                                        SdlStartFailure* failure);
  explicit SdlPlatform(const SdlPlatformOptions& options);

  bool Start(std::string* error);
  bool OpenWindow(std::string* error);
  // False, with the reason, when the GPU cannot draw a frame of the screen's size.
  bool FrameFitsGpu(std::string* error);
  void ReadSizes();
  void ApplySwapInterval(int vSyncCount);
  double RefreshRate() const;
  double Now() const;

  SdlPlatformOptions _options;
  bool _videoStarted = false;
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  std::unique_ptr<gl::GlRenderer> _renderer;
  SdlInputMapper _input;
  FramePacer _pacer;

  ScreenMetrics _screen{};
  int _windowWidth = 0;
  int _windowHeight = 0;
  SystemLanguage _language = SystemLanguage::Unknown;
  std::string _dataPath;
  bool _closeRequested = false;
  SdlStartFailure _startFailure = SdlStartFailure::None;
  bool _minimized = false;
  bool _inBackground = false;
  bool _sentToBackground = false;
  std::function<void(bool)> _backgroundListener;

  int _appliedVSync = -1;
  bool _vSyncAccepted = false;

  std::chrono::steady_clock::time_point _start;
  double _lastFrameTime = -1;  // seconds since _start when the previous frame began
  double _fixedTime = 0;       // the clock when frames advance by a fixed step

  uint64_t _presentedFrames = 0;
  double _lastPresentTime = 0;
  double _lastPresentWait = 0;

  std::string _screenshotPath;
  bool _lastScreenshotWritten = false;
  std::vector<std::string> _openedUrls;
};

// Starts SDL's video (the offscreen driver if asked), opens the window and its GL ES 3.0 context,
// compiles the renderer's shaders and finds the data folder. Null, with what is missing and
// SDL's or the driver's own words in *error (and the kind of failure in *failure), when any of
// those fails.
std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error,
                                               SdlStartFailure* failure = nullptr);

}  // namespace engine::sdl
