// Lays notes on a loop of whole bars. The loop is an exact number of frames (frames per beat
// is rounded once, and every beat sits on a multiple of it), and everything wraps: a note tail
// or an echo that runs past the end sounds again at the start, as it will when the clip loops,
// so the last sample leads straight into the first.
#pragma once

#include <cstdint>
#include <span>

#include "AudioBuffer.h"

namespace snowlark::synth {

class LoopBuilder {
 public:
  enum class Bus { Dry, Echo };

  LoopBuilder(int sampleRate, double beatsPerMinute, int beatsPerBar, int bars);

  std::int64_t FramesPerBeat() const { return _framesPerBeat; }
  double SecondsPerBeat() const { return static_cast<double>(_framesPerBeat) / _sampleRate; }
  std::int64_t FrameAt(double beat) const;
  int Beats() const { return _beatsPerBar * _bars; }
  int BeatsPerBar() const { return _beatsPerBar; }

  // Places a rendered voice at `beat` (counted from the loop's start). The echo bus is also
  // heard dry; it adds a ping-pong echo on top.
  void Place(std::span<const float> voice, double beat, float gain, float pan, Bus bus = Bus::Dry);

  // The finished stereo loop. The echo runs over the loop twice and keeps the second pass, so
  // echoes from the end are already ringing at the start.
  AudioBuffer Finish(double echoBeats, float feedback, float echoLevel) const;

 private:
  int _sampleRate;
  std::int64_t _framesPerBeat;
  int _beatsPerBar;
  int _bars;
  AudioBuffer _dry;
  AudioBuffer _echoSend;
};

}  // namespace snowlark::synth
