// Note numbers (MIDI: 69 = A4 = 440 Hz) to frequencies.
#pragma once

#include <cmath>

namespace snowlark::synth {

inline double NoteToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline double CentsToRatio(double cents) { return std::pow(2.0, cents / 1200.0); }

}  // namespace snowlark::synth
