/*
 * Stores stereo blocks up to a frame limit, while peak and total also cover the dropped frames.
 */
#include "engine/audio/CaptureSink.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void CaptureSink::Write(const float* stereo, int frames) {
  if (!stereo || frames <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames) * 2;
  // A NaN sample compares false, leaving the peak unchanged.
  for (std::size_t i = 0; i < count; ++i) _peak = std::max(_peak, std::fabs(stereo[i]));
  _totalFrames += static_cast<uint64_t>(frames);
  // Limit 1000 with 900 held: a 1024-frame block keeps 100.
  const std::size_t room = _maxFrames - std::min(_maxFrames, Frames());
  const std::size_t kept = std::min(room, static_cast<std::size_t>(frames));
  _samples.insert(_samples.end(), stereo, stereo + kept * 2);
}

void CaptureSink::Clear() {
  // The vector's capacity stays allocated for reuse.
  _samples.clear();
  _totalFrames = 0;
  _peak = 0;
}

}  // namespace engine::audio
