// engine::sdl::SdlAudioDevice: the default audio output, fed by the engine's mixer.
//
// SDL calls the device's callback on its own audio thread; the callback only calls
// Mixer::Mix (lock-free, allocation-free), so the mixer's threading contract holds: the main
// thread sets voices, the audio thread mixes. While the device is open the mixer is attached
// (Engine::Frame stops mixing on the main thread).
//
// Lifetime: the device must close before the mixer goes (the engine owns the mixer), so keep the
// device in a variable declared after the engine; and before the SDL platform shuts SDL down, so
// declared after the platform too.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {
class Mixer;
}

namespace engine::sdl {

class SdlAudioDevice {
 public:
  // Frames the device asks for per callback (about 21 ms at 48 kHz).
  static constexpr int BUFFER_FRAMES = 1024;

  // Opens the system's default output, stereo float at the mixer's rate (or the device's own,
  // which the mixer then takes). Null with the reason in *error when there is no audio driver
  // or device; the game then plays silently (the mixer keeps mixing on the main thread).
  static std::unique_ptr<SdlAudioDevice> Open(audio::Mixer& mixer, std::string* error);

  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int SampleRate() const { return _sampleRate; }
  // The SDL driver in use ("pulseaudio", "alsa", "disk", ...).
  std::string DriverName() const;
  // Stops or restarts the callback (an app sent to the background).
  void SetPaused(bool paused);
  // Frames the audio thread has mixed for the output so far (any thread may ask).
  uint64_t FramesPulled() const { return _framesPulled.load(std::memory_order_acquire); }

 private:
  SdlAudioDevice(audio::Mixer& mixer, SDL_AudioDeviceID device, int sampleRate);
  static void SDLCALL Pull(void* userData, Uint8* stream, int bytes);

  audio::Mixer& _mixer;
  SDL_AudioDeviceID _device = 0;
  int _sampleRate;
  std::atomic<uint64_t> _framesPulled{0};
};

}  // namespace engine::sdl
