// The synthesiser in the page: the same clips the build writes as Ogg files for the desktop,
// made in a worker of the page's own while the game loads and the logo shows, so the page
// downloads no audio. The worker's script (web/synth-worker.js) calls these in a loop, one clip
// at a time in the order of GameClips(), and posts each clip's 16-bit samples to the page.
//
// Not part of the native tools: WebBuild.cmake compiles this file with the synthesiser's sources
// into snowlark-synth.js and snowlark-synth.wasm.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "tools/synth/GameClips.h"

namespace {

struct LastClip {
  std::vector<int16_t> pcm;
  int channels = 0;
  int sampleRate = 0;
  double frames = 0;
  double loudness = 0;
  double peak = 0;
  std::string error;
};
LastClip g_last;

}  // namespace

extern "C" {

int snowlark_synth_clip_count() { return static_cast<int>(snowlark::synth::GameClips().size()); }
const char* snowlark_synth_clip_folder(int i) { return snowlark::synth::GameClips().at(static_cast<std::size_t>(i)).folder.c_str(); }
const char* snowlark_synth_clip_name(int i) { return snowlark::synth::GameClips().at(static_cast<std::size_t>(i)).name.c_str(); }

// Makes clip `i`: 1 when its samples are ready below, 0 with the reason in
// snowlark_synth_error(). The samples stay until the next call.
int snowlark_synth_make(int i) {
  g_last = LastClip{};
  try {
    const auto& clips = snowlark::synth::GameClips();
    if (i < 0 || i >= static_cast<int>(clips.size())) throw std::out_of_range("there is no clip " + std::to_string(i));
    const snowlark::synth::MadeClip made = snowlark::synth::MakeClip(clips[static_cast<std::size_t>(i)]);
    g_last.pcm = snowlark::synth::ToPcm16(made.audio);
    g_last.channels = made.audio.Channels();
    g_last.sampleRate = made.audio.SampleRate();
    g_last.frames = static_cast<double>(made.audio.Frames());
    g_last.loudness = made.loudnessLufs;
    g_last.peak = static_cast<double>(made.audio.Peak());
    return 1;
  } catch (const std::exception& e) {
    g_last.error = e.what();
    return 0;
  }
}

const int16_t* snowlark_synth_samples() { return g_last.pcm.data(); }
int snowlark_synth_channels() { return g_last.channels; }
int snowlark_synth_sample_rate() { return g_last.sampleRate; }
double snowlark_synth_frames() { return g_last.frames; }
double snowlark_synth_loudness() { return g_last.loudness; }
double snowlark_synth_peak() { return g_last.peak; }
const char* snowlark_synth_error() { return g_last.error.c_str(); }
}
