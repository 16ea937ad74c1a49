// The audio device pulls the mixer from SDL's audio thread. SDL's disk driver plays into a file,
// so what reached the "speaker" can be read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "tests/engine/platform/sdl/SdlTestKit.h"

namespace {

std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(SdlAudioDeviceTest, TheDevicePlaysTheMixersVoicesAndDetachesOnClose) {
  sdltest::TempDir dir;
  const std::string output = dir.Path() + "/speaker.raw";
  sdltest::ScopedEnv file("SDL_DISKAUDIOFILE", output);
  sdltest::ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");

  engine::audio::Mixer mixer(engine::audio::MixerConfig{48000, 4});
  // A loud square wave, so any mixed frame is far from silence.
  std::vector<float> samples(4800);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 24) % 2 ? 0.5f : -0.5f;
  auto clip = std::make_shared<const engine::audio::AudioClip>("square", 48000, 1, std::move(samples));
  const engine::audio::VoiceId voice = mixer.AcquireVoice();
  mixer.SetClip(voice, clip);
  mixer.SetLoop(voice, true);
  mixer.Play(voice);

  std::string error;
  auto device = engine::sdl::SdlAudioDevice::Open(mixer, &error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!device) GTEST_SKIP() << "SDL's disk audio driver is not available: " << error;
  EXPECT_EQ(device->DriverName(), "disk");
  EXPECT_TRUE(mixer.HasDevice());
  EXPECT_EQ(mixer.SampleRate(), device->SampleRate());

  // Waits on the device itself, however slowly a checked build runs its audio thread; the
  // limit only keeps a broken driver from hanging the run.
  const uint64_t wanted = engine::sdl::SdlAudioDevice::BUFFER_FRAMES * 4;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (device->FramesPulled() < wanted && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(device->FramesPulled(), wanted) << "the device never pulled audio";
  device.reset();  // closing waits for the audio thread, which has written what it pulled
  EXPECT_FALSE(mixer.HasDevice()) << "the mixer mixes on the main thread again once the device is closed";

  const std::vector<float> played = ReadFloats(output);
  // Every buffer pulled before the close reached the file, but perhaps the one in hand.
  ASSERT_GE(played.size(), (wanted - engine::sdl::SdlAudioDevice::BUFFER_FRAMES) * 2) << "what was pulled never reached the output";
  float peak = 0;
  for (float s : played) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 0.05f) << "the clip's level reached the output";
}

TEST(SdlAudioDeviceTest, NoAudioDriverIsAClearErrorNotACrash) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  engine::audio::Mixer mixer;
  std::string error;
  auto device = engine::sdl::SdlAudioDevice::Open(mixer, &error);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(error.rfind("no audio", 0), 0u) << error;
  EXPECT_FALSE(mixer.HasDevice());
}

}  // namespace
