/*
 * Turns interleaved samples into one loudness figure. Each channel is filtered and squared into a
 * shared per-frame power array, which is then averaged over overlapping blocks. Two gating passes
 * over the block means follow, the second with a threshold taken from the first's result.
 * Averaging stays in linear power; decibels serve for the gate comparisons and the returned value.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace snowlark::synth {

namespace {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  // z1 and z2 carry history between calls, so samples must arrive in order and each channel needs
  // its own instance.
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages for any sample rate, from their analogue prototypes (the
// published 48 kHz coefficients come out of these).
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
          (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, so a constant offset in the samples dies away.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double IntegratedLoudness(std::span<const float> interleaved, int channels, int sampleRate) {
  const double silence = -std::numeric_limits<double>::infinity();
  if (channels <= 0 || sampleRate <= 0) return silence;
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  if (frames == 0) return silence;

  // K-weighted squares, summed over the channels.
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(sampleRate), highPass = HighPass(sampleRate);
    for (std::size_t f = 0; f < frames; ++f) {
      const double y = highPass.Run(shelf.Run(interleaved[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]));
      power[f] += y * y;
    }
  }

  const std::size_t block = std::min(frames, static_cast<std::size_t>(sampleRate * 0.4));
  // At 48000 Hz a block is 19200 frames and the hop 4800, so one second gives seven blocks. The
  // minimum of 1 keeps the loop moving when a block is under four frames.
  const std::size_t hop = std::max<std::size_t>(1, block / 4);
  std::vector<double> blocks;
  for (std::size_t start = 0; start + block <= frames; start += hop) {
    double sum = 0;
    for (std::size_t f = start; f < start + block; ++f) sum += power[f];
    blocks.push_back(sum / static_cast<double>(block));
  }

  const auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    std::size_t n = 0;
    // Testing z > 0 first keeps silent blocks away from the logarithm.
    for (double z : blocks)
      if (z > 0 && ToLufs(z) > gateLufs) sum += z, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (!(ungated > 0)) return silence;
  // With an ungated level of -20, blocks at or below -30 drop out, so quiet passages do not pull
  // the figure down.
  const double gated = gatedMean(ToLufs(ungated) - 10.0);
  return gated > 0 ? ToLufs(gated) : silence;
}

}  // namespace snowlark::synth
