// Integrated loudness of a clip, in LUFS, as ITU-R BS.1770-4 defines it: K-weighting (a high
// shelf for the head's effect and a high-pass under about 100 Hz), mean square per channel over
// 400 ms blocks overlapping by 75 %, an absolute gate at -70 LUFS and a relative gate 10 LU under
// the ungated level. Clips shorter than one block are measured as one block of their length.
//
// Used to master the effects and music to levels that sit together, and by the tests that check
// them; it depends on nothing but the samples.
#pragma once

#include <span>

namespace snowlark::synth {

// `interleaved` holds frames of `channels` samples (1 or 2: both weigh 1.0); -inf for silence.
double IntegratedLoudness(std::span<const float> interleaved, int channels, int sampleRate);

}  // namespace snowlark::synth
