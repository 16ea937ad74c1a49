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

// Title: calm, 80 BPM, sixteen bars (48 s) round Cmaj7 - Am7 - Fmaj7 - G with a turn to Dm7 -
// G7 - Em7 - Am7: a breathy flute tune over a soft pad, glassy bell arpeggios, round bass,
// shaker and sleigh bells; once the tune goes to the bells over a bare pad.
MusicLoop MakeTitleLoop(int sampleRate);

// Run: driving, 140 BPM, twenty-eight bars (48 s): the tune over Am - F - C - G - Am - F - G - E,
// a half-time breakdown over Dm - Am - F - C - Dm - Am - Bb - E, the tune again, and a drum
// build; pulse lead, off-beat plucks, octave bass, four-on-the-floor kick with snare and hats.
MusicLoop MakeGameLoop(int sampleRate);

}  // namespace snowlark::synth
