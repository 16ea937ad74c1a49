// The mixer's audio-thread cost: one Mix call of a device-sized block with the game's load (one
// looping music voice and 16 effect voices, some pitched), and heap allocations per call (must
// be 0: the audio thread may not allocate).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/MemoryStats.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/Mixer.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::Mixer;
using engine::audio::VoiceId;

constexpr int BLOCK = 1024;  // frames per device callback

std::shared_ptr<const AudioClip> Noise(int sampleRate, int channels, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>((i * 7919) % 2001) / 1000.0f - 1.0f;
  return std::make_shared<const AudioClip>("noise", sampleRate, channels, std::move(samples));
}

void BM_MixGameLoad(benchmark::State& state) {
  const int effects = static_cast<int>(state.range(0));
  Mixer mixer;
  mixer.AttachDevice();
  std::vector<VoiceId> voices;
  VoiceId music = mixer.AcquireVoice();
  mixer.SetClip(music, Noise(44100, 2, 44100 * 4));
  mixer.SetLoop(music, true);
  mixer.Play(music);
  auto effect = Noise(44100, 1, 44100 / 2);
  for (int i = 0; i < effects; ++i) {
    VoiceId v = mixer.AcquireVoice();
    mixer.SetClip(v, effect);
    mixer.SetLoop(v, true);  // keeps the load steady over the run
    mixer.SetPitch(v, 1.0f + 0.05f * static_cast<float>(i));
    mixer.Play(v);
  }
  std::vector<float> out(BLOCK * 2);
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    mixer.Mix(out.data(), BLOCK);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs_per_mix"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["ns_per_voice_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK * (effects + 1),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  mixer.DetachDevice();
}
BENCHMARK(BM_MixGameLoad)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

// The game's own music as it plays: streamed from its Ogg data (decoded as it goes) against
// the same file decoded whole, one looping voice, a device-sized block a call.
void BM_MixGameMusic(benchmark::State& state) {
  const bool streamed = state.range(0) != 0;
  const std::string file = std::string(SNOWLARK_ASSETS_DIR) + "/Audio/BGM/01_Game.ogg";
  auto clip = engine::audio::AudioClipLoader::LoadFile(file, streamed ? engine::audio::AudioLoad::OnDemand : engine::audio::AudioLoad::Decode);
  if (!clip) {
    state.SkipWithError("the game's music is not built");
    return;
  }
  Mixer mixer;
  mixer.AttachDevice();
  VoiceId music = mixer.AcquireVoice();
  mixer.SetClip(music, clip);
  mixer.SetLoop(music, true);
  mixer.Play(music);
  std::vector<float> out(BLOCK * 2);
  const uint64_t before = engine::memory::OurAllocationCount();
  for (auto _ : state) {
    mixer.Mix(out.data(), BLOCK);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs_per_mix"] =
      benchmark::Counter(static_cast<double>(engine::memory::OurAllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["clip_heap_kb"] = static_cast<double>(clip->MemoryBytes() + mixer.StreamMemoryBytes()) / 1024.0;
  mixer.DetachDevice();
}
BENCHMARK(BM_MixGameMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
