// The game's sounds and music as a list: each clip's resource folder, name and the loudness it
// is mastered to, and how to make it. The build writes them as Ogg Vorbis files for the desktop
// (main.cpp); the page makes them itself, in a worker of its own, while the logo shows
// (worker/SynthWorker.cpp). Both make the same samples from the same fixed seeds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AudioBuffer.h"

namespace snowlark::synth {

constexpr int GAME_SAMPLE_RATE = 44100;

using ClipTags = std::vector<std::pair<std::string, std::string>>;

struct GameClip {
  std::string folder;   // resource folder, "Audio/SE" or "Audio/BGM"
  std::string name;     // the clip's name: the game addresses clips by their index in name order
  double loudnessLufs;  // integrated loudness it is mastered to
  bool music;           // a loop (stereo, whole bars) rather than an effect (mono, silent ends)
};

struct MadeClip {
  AudioBuffer audio;
  double loudnessLufs;  // as measured after mastering
  ClipTags tags;        // what players of the file may want to know (the loop's length, its tempo)
};

// Every clip, effects first, in the order the page needs them: the effects (the title's
// buttons sound at once), then the title's music, then the run's.
const std::vector<GameClip>& GameClips();

// Synthesises and masters one clip. Throws std::runtime_error when it comes out silent.
MadeClip MakeClip(const GameClip& clip, int sampleRate = GAME_SAMPLE_RATE);

// A loudest sample may come this close to full scale: the Ogg encoder's ripple adds up to a
// quarter on top of the mastered peak.
constexpr float PEAK_CEILING = 0.72f;

// Interleaved 16-bit samples of the buffer (rounded, clamped to full scale): what the page plays.
std::vector<int16_t> ToPcm16(const AudioBuffer& audio);

}  // namespace snowlark::synth
