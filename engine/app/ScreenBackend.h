// engine::ScreenBackend: a backend that draws on a screen (a desktop window, an offscreen surface,
// later a phone's display), as the program drives it.
//
// The program runs the engine on its Platform and asks it the few things a loop with a screen
// needs: pictures of frames, when frames were presented, how many draw calls they took, and a
// sound output fed by the engine's mixer. Nothing here names a windowing, GL or audio library,
// so the program can load the backend that does at run time and stay free of those libraries
// when it runs headless.
//
// Lifetime: the backend outlives the engine made on its platform; the sound output closes
// (CloseAudio) before the engine and its mixer go.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Platform;
namespace audio {
class Mixer;
}

// Why a backend with a screen could not start: something the machine lacks (no display, no GL
// ES 3), or a request it cannot meet however it is set up (a frame larger than the GPU can make).
enum class ScreenStartFailure { None, MissingSupport, FrameTooLarge };

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  // The platform the engine runs on.
  virtual Platform& GetPlatform() = 0;

  // Opens the system's sound output, pulling mixed samples from `mixer`. False, with the reason
  // in *error, when there is none: the game then plays silently.
  virtual bool OpenAudio(audio::Mixer& mixer, std::string* error) = 0;
  // Stops the sound output (nothing when none is open); before the mixer goes.
  virtual void CloseAudio() = 0;

  // The next rendered frame is also written to `path` as PNG.
  virtual void RequestScreenshot(std::string path) = 0;
  // Whether the last requested picture was written (false before any).
  virtual bool LastScreenshotWritten() const = 0;

  // Frames presented so far, and the platform clock's seconds right after the last one was.
  virtual uint64_t PresentedFrames() const = 0;
  virtual double LastPresentTime() const = 0;
  // Real seconds the last frame spent waiting for the display or the pacer rather than working.
  virtual double LastPresentWaitSeconds() const = 0;
  // Draw calls the last rendered frame made.
  virtual int LastFrameDrawCalls() const = 0;
};

}  // namespace engine
