/*
 * Joins SdlPlatform and the sound device into one ScreenBackend, and exports the C functions
 * through which a program that loads this module gets it. The C constructor checks the options'
 * size, then CreateSdlScreenBackend starts the platform and hands it to the wrapper, which
 * forwards most calls to it. Audio is opened and closed separately, and while it is open the
 * platform's background listener pauses and resumes it.
 */
#include "engine/platform/sdl/SdlScreenBackend.h"

#include <utility>

#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine::sdl {

namespace {

// Made only after the platform has started, so _platform is never null; _audio is null whenever no
// sound device is open.
class SdlScreenBackendImpl final : public ScreenBackend {
 public:
  explicit SdlScreenBackendImpl(std::unique_ptr<SdlPlatform> platform) : _platform(std::move(platform)) {}
  // The sound device stops before the platform shuts SDL down (members go in reverse order).
  ~SdlScreenBackendImpl() override = default;

  Platform& GetPlatform() override { return *_platform; }
  // The mixer must outlive the open device, so CloseAudio has to run before the mixer goes. A
  // failed open leaves the platform usable without sound.
  bool OpenAudio(audio::Mixer& mixer, std::string* error) override {
    _audio = SdlAudioDevice::Open(mixer, error);
    if (!_audio) return false;
    // Nothing is heard while the app is in the background; the music goes on where it was.
    _audio->SetPaused(_platform->InBackground());
    // The listener reports only changes, which is why the current state was applied first: an app
    // already in the background would otherwise play until its next transition.
    _platform->SetBackgroundListener([this](bool inBackground) {
      if (_audio) _audio->SetPaused(inBackground);
    });
    return true;
  }
  void CloseAudio() override {
    // The listener is removed first, so no background change reaches a device that is being
    // closed.
    _platform->SetBackgroundListener(nullptr);
    _audio.reset();
  }
  void RequestScreenshot(std::string path) override { _platform->RequestScreenshot(std::move(path)); }
  bool LastScreenshotWritten() const override { return _platform->LastScreenshotWritten(); }
  uint64_t PresentedFrames() const override { return _platform->PresentedFrames(); }
  double LastPresentTime() const override { return _platform->LastPresentTime(); }
  double LastPresentWaitSeconds() const override { return _platform->LastPresentWaitSeconds(); }
  int LastFrameDrawCalls() const override { return _platform->Renderer().LastFrameStats().drawCalls; }

 private:
  std::unique_ptr<SdlPlatform> _platform;
  std::unique_ptr<SdlAudioDevice> _audio;
};

// The switch has no default, so compilers can warn when a new enumerator is left out; the last
// return covers values outside the enum.
ScreenStartFailure ScreenFailureOf(SdlStartFailure failure) {
  switch (failure) {
    case SdlStartFailure::None: return ScreenStartFailure::None;
    case SdlStartFailure::MissingSupport: return ScreenStartFailure::MissingSupport;
    case SdlStartFailure::FrameTooLarge: return ScreenStartFailure::FrameTooLarge;
  }
  return ScreenStartFailure::MissingSupport;
}

}  // namespace

std::unique_ptr<ScreenBackend> CreateSdlScreenBackend(const SdlPlatformOptions& options, std::string* error,
                                                      ScreenStartFailure* failure) {
  SdlStartFailure sdlFailure = SdlStartFailure::None;
  std::unique_ptr<SdlPlatform> platform = CreateSdlPlatform(options, error, &sdlFailure);
  // Written on success too, as None, so the caller need not initialise it.
  if (failure) *failure = ScreenFailureOf(sdlFailure);
  if (!platform) return nullptr;
  return std::make_unique<SdlScreenBackendImpl>(std::move(platform));
}

}  // namespace engine::sdl

extern "C" int snowlark_sdl_screen_backend_abi() { return engine::sdl::SCREEN_BACKEND_ABI; }

extern "C" engine::ScreenBackend* snowlark_create_sdl_screen_backend(std::size_t optionsSize, const engine::sdl::SdlPlatformOptions* options,
                                                                    std::string* error, engine::ScreenStartFailure* failure) {
  // Checked before the options are read, since a struct of another size would be misread. A change
  // of layout that keeps the size passes unnoticed, so SCREEN_BACKEND_ABI must still be raised for
  // it.
  if (!options || optionsSize != sizeof(engine::sdl::SdlPlatformOptions)) {
    if (error) *error = "the desktop backend was built with other options than the program (rebuild both)";
    if (failure) *failure = engine::ScreenStartFailure::MissingSupport;
    return nullptr;
  }
  // Ownership passes to the caller as a raw pointer; a failed start releases null.
  return engine::sdl::CreateSdlScreenBackend(*options, error, failure).release();
}
