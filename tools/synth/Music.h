// The two music loops: each a whole number of bars that plays round without a seam.
#pragma once

#include "AudioBuffer.h"

namespace snowlark::synth {

struct MusicLoop {
  AudioBuffer audio;
  double beatsPerMinute;
  int beatsPerBar;
  int bars;
};

// Title: calm, 80 BPM, four bars of Cmaj7 - Am7 - Fmaj7 - G: a breathy flute tune over a soft
// pad, glassy bell arpeggios, round bass, shaker and sleigh bells.
MusicLoop MakeTitleLoop(int sampleRate);

// Run: driving, 140 BPM, eight bars of Am - F - C - G - Am - F - G - E: pulse lead, off-beat
// plucks, eighth-note octave bass, four-on-the-floor kick with snare and hats.
MusicLoop MakeGameLoop(int sampleRate);

}  // namespace snowlark::synth
