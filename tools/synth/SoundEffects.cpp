#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Instruments.h"
#include "Pitch.h"

namespace snowlark::synth {

namespace {

struct Placed {
  std::vector<float> voice;
  double startSeconds;
  float gain;
};

// One mono clip long enough for every voice to end, and at least minimumSeconds long.
AudioBuffer Compose(int sampleRate, const std::vector<Placed>& parts, double minimumSeconds) {
  std::size_t frames = static_cast<std::size_t>(std::llround(minimumSeconds * sampleRate));
  for (const Placed& p : parts) {
    frames = std::max(frames, static_cast<std::size_t>(std::llround(p.startSeconds * sampleRate)) + p.voice.size());
  }
  AudioBuffer out(1, frames, sampleRate);
  for (const Placed& p : parts) {
    out.Mix(p.voice, std::llround(p.startSeconds * sampleRate), p.gain, 0.0f, false);
  }
  return out;
}

}  // namespace

AudioBuffer MakeDecide(int sampleRate) {
  Instruments play(sampleRate, 0xDEC1DE00u);
  return Compose(sampleRate,
                 {{play.Bell(NoteToHz(88), 0.05), 0.0, 0.55f},     // E6
                  {play.Beep(NoteToHz(88), 0.03), 0.0, 0.2f},
                  {play.Bell(NoteToHz(95), 0.08), 0.065, 0.5f},    // B6
                  {play.Beep(NoteToHz(95), 0.04), 0.065, 0.15f}},
                 0.0);
}

AudioBuffer MakeCount(int sampleRate) {
  Instruments play(sampleRate, 0xC0C0C0C0u);
  // The countdown plays this once for "3", "2", "1"; the clip is exactly three seconds.
  AudioBuffer out = Compose(sampleRate,
                            {{play.Beep(NoteToHz(81), 0.14), 0.0, 0.6f},    // A5
                             {play.Beep(NoteToHz(81), 0.14), 1.0, 0.6f},
                             {play.Beep(NoteToHz(93), 0.45), 2.0, 0.6f},    // A6
                             {play.Beep(NoteToHz(69), 0.45), 2.0, 0.25f}},  // A4 under it
                            3.0);
  return out;
}

AudioBuffer MakeSwap(int sampleRate) {
  Instruments play(sampleRate, 0x5A5A5A5Au);
  return Compose(sampleRate, {{play.Whoosh(0.26), 0.0, 1.0f}}, 0.0);
}

AudioBuffer MakeCrash(int sampleRate) {
  Instruments play(sampleRate, 0xC4A54000u);
  return Compose(sampleRate,
                 {{play.Thump(0.65), 0.0, 1.0f},
                  {play.Crunch(0.55), 0.0, 1.6f},
                  {play.Crunch(0.4), 0.05, 0.9f},
                  {play.Snare(), 0.0, 0.6f}},
                 0.0);
}

// The new record: a quick rising C-E-G-C on bells and plucks that lands on a held chord, bright
// over the result's quiet; about a second and a half.
AudioBuffer MakeRecord(int sampleRate) {
  Instruments play(sampleRate, 0x4EC04D00u);
  return Compose(sampleRate,
                 {{play.Bell(NoteToHz(72), 0.1), 0.0, 0.45f},     // C5
                  {play.Pluck(NoteToHz(72), 0.1), 0.0, 0.25f},
                  {play.Bell(NoteToHz(76), 0.1), 0.09, 0.45f},    // E5
                  {play.Pluck(NoteToHz(76), 0.1), 0.09, 0.25f},
                  {play.Bell(NoteToHz(79), 0.1), 0.18, 0.45f},    // G5
                  {play.Pluck(NoteToHz(79), 0.1), 0.18, 0.25f},
                  {play.Bell(NoteToHz(84), 0.7), 0.27, 0.6f},     // C6, held
                  {play.Bell(NoteToHz(88), 0.7), 0.27, 0.35f},    // E6
                  {play.Bell(NoteToHz(91), 0.7), 0.27, 0.3f},     // G6
                  {play.Jingle(), 0.27, 0.3f}},
                 0.0);
}

}  // namespace snowlark::synth
