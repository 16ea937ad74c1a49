#include "engine/platform/sdl/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"

namespace engine::sdl {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(audio::Mixer& mixer, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SetError(error, std::string("no audio: SDL could not start any audio driver (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = mixer.SampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = audio::Mixer::CHANNELS;
  wanted.samples = BUFFER_FRAMES;
  wanted.callback = &SdlAudioDevice::Pull;
  // The device object is made first, so that its callback has it from the first call.
  std::unique_ptr<SdlAudioDevice> result(new SdlAudioDevice(mixer, 0, mixer.SampleRate()));
  wanted.userdata = result.get();
  SDL_AudioSpec obtained{};
  // Format and channels stay as asked (SDL converts if the hardware differs); the rate and the
  // buffer may follow the device, and the mixer takes the rate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    const char* driver = SDL_GetCurrentAudioDriver();
    SetError(error, std::string("no audio device: SDL could not open the default output of the \"") +
                        (driver ? driver : "?") + "\" driver (" + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixer.SetSampleRate(obtained.freq);
  mixer.AttachDevice();
  result->_device = device;
  result->_sampleRate = obtained.freq;
  SDL_PauseAudioDevice(device, 0);
  return result;
}

SdlAudioDevice::SdlAudioDevice(audio::Mixer& mixer, SDL_AudioDeviceID device, int sampleRate)
    : _mixer(mixer), _device(device), _sampleRate(sampleRate) {}

SdlAudioDevice::~SdlAudioDevice() {
  if (_device == 0) return;  // never opened: Open has already let go of SDL's audio
  // Closing waits for a running callback to return; only then may the mixer mix on its own.
  SDL_CloseAudioDevice(_device);
  _mixer.DetachDevice();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::DriverName() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(_device, paused ? 1 : 0); }

void SDLCALL SdlAudioDevice::Pull(void* userData, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(userData);
  const int frames = bytes / static_cast<int>(sizeof(float) * audio::Mixer::CHANNELS);
  device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
  device->_framesPulled.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
}

}  // namespace engine::sdl
