// The mixer across threads: an audio thread mixes without pause while the main thread plays,
// stops and swaps clips as fast as it can. Run under the sanitizers (ASan finds a clip freed
// while mixed; TSan, in a build of its own, finds unsynchronised state).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "OggVorbisFile.h"
#include "TempFolder.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OggVorbisHeader.h"

using engine::audio::AudioClip;
using engine::audio::AudioClipPtr;
using engine::audio::Mixer;
using engine::audio::MixerConfig;
using engine::audio::VoiceId;

namespace {

constexpr int VOICES = 8;
constexpr int STEPS = 100000;

class AudioThread {
 public:
  explicit AudioThread(Mixer& mixer) : _mixer(mixer), _thread([this] { Run(); }) {}
  ~AudioThread() { Join(); }
  void Join() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
  }
  bool SawBadSample() const { return _badSample; }
  long Calls() const { return _calls; }

 private:
  void Run() {
    float out[128 * 2];
    while (!_stop) {
      _mixer.Mix(out, 128);
      for (float s : out)
        if (!std::isfinite(s) || s < -1 || s > 1) _badSample = true;
      ++_calls;
    }
  }
  Mixer& _mixer;
  std::atomic<bool> _stop{false};
  std::atomic<bool> _badSample{false};
  std::atomic<long> _calls{0};
  std::thread _thread;
};

TEST(MixerThreadTest, MainThreadChangesVoicesWhileAnAudioThreadMixes) {
  Mixer mixer(MixerConfig{48000, VOICES});
  mixer.AttachDevice();
  std::vector<VoiceId> voices;
  for (int i = 0; i < VOICES; ++i) voices.push_back(mixer.AcquireVoice());
  std::vector<std::weak_ptr<const AudioClip>> made;  // every clip handed to the mixer
  std::mt19937 random(7);

  AudioThread audio(mixer);
  for (int step = 0; step < STEPS; ++step) {
    VoiceId& v = voices[random() % VOICES];
    switch (random() % 8) {
      case 0: {
        // A clip only the mixer holds: freeing it too early is a use-after-free in Mix.
        auto clip = std::make_shared<const AudioClip>("c", 24000 + static_cast<int>(random() % 24000), 1 + static_cast<int>(random() % 2),
                                                      std::vector<float>(2 * (1 + random() % 600), 0.1f));
        made.push_back(clip);
        mixer.SetClip(v, std::move(clip));
        break;
      }
      case 1:
        mixer.Play(v);
        // With a clip it may already have played out on the audio thread; without, it never starts.
        if (!mixer.Clip(v)) {
          ASSERT_FALSE(mixer.IsPlaying(v));
        }
        break;
      case 2:
        mixer.Stop(v);
        ASSERT_FALSE(mixer.IsPlaying(v));
        break;
      case 3: mixer.SetVolume(v, static_cast<float>(random() % 100) / 99.0f); break;
      case 4: mixer.SetPitch(v, 0.25f + static_cast<float>(random() % 100) / 25.0f); break;
      case 5: mixer.SetLoop(v, random() % 2 == 0); break;
      case 6:
        mixer.ReleaseVoice(v);
        v = mixer.AcquireVoice();
        ASSERT_TRUE(v.IsValid());
        break;
      case 7: mixer.EndFrame(1.0 / 60.0); break;
    }
  }

  // Every voice plays a short clip to its end: the end must come back from the audio thread.
  auto shortClip = std::make_shared<const AudioClip>("short", 48000, 1, std::vector<float>(64, 0.1f));
  for (VoiceId v : voices) {
    mixer.SetLoop(v, false);
    mixer.SetPitch(v, 1);
    mixer.SetClip(v, shortClip);
    mixer.Play(v);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto anyPlaying = [&] {
    for (VoiceId v : voices)
      if (mixer.IsPlaying(v)) return true;
    return false;
  };
  while (anyPlaying() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_FALSE(anyPlaying()) << "ends were not reported back";

  audio.Join();
  mixer.DetachDevice();
  EXPECT_GT(audio.Calls(), 0);
  EXPECT_FALSE(audio.SawBadSample());
  mixer.EndFrame(0);
  EXPECT_EQ(mixer.RetiredClipCount(), 0u) << "retired clips kept after mixing stopped";
  int alive = 0;
  for (const auto& w : made) alive += !w.expired();
  EXPECT_EQ(alive, 0) << "the voices now hold only the short clip";
}

// The same with clips kept as their Ogg file: each streamed clip brings a decoder the audio
// thread reads while the main thread swaps it away, and compressed clips are decoded on the main
// thread while the audio thread mixes. ASan finds a stream freed while it is still read.
TEST(MixerThreadTest, StreamedAndCompressedClipsSurviveSwapsWhileAnAudioThreadMixes) {
  audiotest::TempFolder folder;
  audiotest::WriteOggVorbis(folder / "tone.ogg", 22050, 2, audiotest::Sine(22050, 22050 / 3, {440, 660}, 0.5f));
  std::ifstream in(folder / "tone.ogg", std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  const auto header = engine::audio::OggVorbisHeader::Read(bytes, why);
  ASSERT_TRUE(header) << why;

  Mixer mixer(MixerConfig{48000, VOICES});
  mixer.AttachDevice();
  std::vector<VoiceId> voices;
  for (int i = 0; i < VOICES; ++i) voices.push_back(mixer.AcquireVoice());
  std::vector<std::weak_ptr<const AudioClip>> made;
  std::mt19937 random(11);
  AudioThread audio(mixer);
  for (int step = 0; step < 3000; ++step) {
    VoiceId& v = voices[random() % VOICES];
    switch (random() % 5) {
      case 0: {
        const auto form = random() % 2 ? engine::audio::AudioClipForm::Streamed : engine::audio::AudioClipForm::Compressed;
        auto clip = std::make_shared<const AudioClip>("tone", form, bytes, header->sampleRate, header->channels, header->frames);
        made.push_back(clip);
        mixer.SetClip(v, std::move(clip));
        break;
      }
      case 1: mixer.Play(v); break;
      case 2: mixer.Stop(v); break;
      case 3: mixer.SetPitch(v, 0.25f + static_cast<float>(random() % 100) / 25.0f); break;
      case 4: mixer.SetLoop(v, random() % 2 == 0); break;
    }
    if (step % 16 == 0) mixer.EndFrame(1.0 / 60.0);
  }
  for (VoiceId v : voices) mixer.SetClip(v, nullptr);
  audio.Join();
  mixer.DetachDevice();
  EXPECT_GT(audio.Calls(), 0);
  EXPECT_FALSE(audio.SawBadSample());
  mixer.EndFrame(0);
  EXPECT_EQ(mixer.RetiredClipCount(), 0u);
  EXPECT_EQ(mixer.StreamMemoryBytes(), 0u) << "no voice holds a stream once its clip is gone";
  int alive = 0;
  for (const auto& w : made) alive += !w.expired();
  EXPECT_EQ(alive, 0);
}

}  // namespace
