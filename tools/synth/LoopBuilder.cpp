/*
 * Sums voices into a dry stereo buffer and, for the echo bus, a second time into a send buffer of
 * equal length. Finish copies the dry sum and adds a delay effect fed by the send alone; it
 * changes neither buffer, so it can be called again with other settings. Note positions and echo
 * time both derive from the one rounded beat length.
 */
#include "LoopBuilder.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace snowlark::synth {

// The buffers are sized from _framesPerBeat, so it must stay declared before them. At 48000 Hz and
// 140 BPM a beat rounds from 20571.43 to 20571 frames.
LoopBuilder::LoopBuilder(int sampleRate, double beatsPerMinute, int beatsPerBar, int bars)
    : _sampleRate(sampleRate),
      _framesPerBeat(std::llround(60.0 * sampleRate / beatsPerMinute)),
      _beatsPerBar(beatsPerBar),
      _bars(bars),
      _dry(2, static_cast<std::size_t>(_framesPerBeat * beatsPerBar * bars), sampleRate),
      _echoSend(2, _dry.Frames(), sampleRate) {
  if (beatsPerBar < 1 || bars < 1) throw std::invalid_argument("LoopBuilder: a loop needs at least one beat");
}

std::int64_t LoopBuilder::FrameAt(double beat) const {
  return std::llround(beat * static_cast<double>(_framesPerBeat));
}

void LoopBuilder::Place(std::span<const float> voice, double beat, float gain, float pan, Bus bus) {
  _dry.Mix(voice, FrameAt(beat), gain, pan, true);
  if (bus == Bus::Echo) _echoSend.Mix(voice, FrameAt(beat), gain, pan, true);
}

AudioBuffer LoopBuilder::Finish(double echoBeats, float feedback, float echoLevel) const {
  AudioBuffer out = _dry;
  const std::size_t frames = out.Frames();
  const auto delay = static_cast<std::size_t>(std::llround(echoBeats * static_cast<double>(_framesPerBeat)));
  if (delay == 0 || delay >= frames || echoLevel == 0.0f) return out;

  // Ping-pong: the left line feeds the right one and back, each repeat a little darker.
  std::vector<float> left(delay, 0.0f);
  std::vector<float> right(delay, 0.0f);
  std::size_t cursor = 0;
  float darkLeft = 0.0f;
  float darkRight = 0.0f;
  const float damping = 0.35f;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < frames; ++i) {
      const float input = 0.5f * (_echoSend.At(i, 0) + _echoSend.At(i, 1));
      const float fromLeft = left[cursor];
      const float fromRight = right[cursor];
      darkLeft += damping * (fromRight - darkLeft);
      darkRight += damping * (fromLeft - darkRight);
      // Input enters the left line alone, so a sound echoes on the left after one delay and on the
      // right after two.
      left[cursor] = input + feedback * darkLeft;
      right[cursor] = feedback * darkRight;
      // The first pass just charges the delay lines and filters; their state and the cursor carry
      // over into the second.
      if (pass == 1) {
        out.At(i, 0) += echoLevel * fromLeft;
        out.At(i, 1) += echoLevel * fromRight;
      }
      cursor = (cursor + 1) % delay;
    }
  }
  return out;
}

}  // namespace snowlark::synth
