// The four sound effects, mono, each beginning and ending in silence.
#pragma once

#include "AudioBuffer.h"

namespace snowlark::synth {

AudioBuffer MakeDecide(int sampleRate);  // a bright two-note confirm blip
AudioBuffer MakeCount(int sampleRate);   // 3 s: beeps at 0, 1 and 2 s, the last an octave up
AudioBuffer MakeSwap(int sampleRate);    // a short whoosh of air for a lane change
AudioBuffer MakeCrash(int sampleRate);   // a deep thump with breaking snow

// A short rising fanfare for a new best distance.
AudioBuffer MakeRecord(int sampleRate);

}  // namespace snowlark::synth
