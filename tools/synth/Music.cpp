#include "Music.h"

#include <array>
#include <vector>

#include "Instruments.h"
#include "LoopBuilder.h"
#include "Pitch.h"

namespace snowlark::synth {

namespace {

struct MelodyNote {
  double beat;
  double beats;
  int note;
};

struct Chord {
  int root;                  // bass note
  std::array<int, 4> tones;  // voicing, low to high; a 0 leaves a voice out
};

// Every melodic note is held a little short of its written length, so notes breathe apart.
double Gate(const LoopBuilder& loop, double beats, double legato) { return beats * loop.SecondsPerBeat() * legato; }

}  // namespace

MusicLoop MakeTitleLoop(int sampleRate) {
  constexpr double BPM = 80.0;
  constexpr int BARS = 4;
  LoopBuilder loop(sampleRate, BPM, 4, BARS);
  Instruments play(sampleRate, 0x5EED7171u);

  const std::array<Chord, BARS> chords = {{
      {48, {60, 64, 67, 71}},  // Cmaj7
      {45, {57, 60, 64, 67}},  // Am7
      {41, {53, 57, 60, 64}},  // Fmaj7
      {43, {55, 59, 62, 69}},  // G add9
  }};
  const std::vector<MelodyNote> melody = {
      {0, 1.5, 79},  {1.5, 0.5, 76}, {2, 1, 74},  {3, 1, 76},   //
      {4, 2, 72},    {6, 1, 76},     {7, 1, 79},                //
      {8, 1.5, 81},  {9.5, 0.5, 79}, {10, 1, 77}, {11, 1, 76},  //
      {12, 2, 74},   {14, 1, 71},    {15, 1, 74},
  };
  const std::array<int, 8> arpeggio = {0, 1, 2, 3, 1, 2, 3, 2};

  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = chords[bar];
    const double start = bar * 4.0;
    // Pad: the whole bar, swelling in; its release overlaps the next chord.
    for (int i = 0; i < 4; ++i) {
      loop.Place(play.Pad(NoteToHz(chord.tones[i]), Gate(loop, 4.0, 0.9)), start, 0.09f, -0.4f + 0.27f * i);
    }
    // Bass: root, then the fifth, in halves.
    loop.Place(play.SoftBass(NoteToHz(chord.root), Gate(loop, 2.0, 0.85)), start, 0.30f, 0.0f);
    loop.Place(play.SoftBass(NoteToHz(chord.root + 7), Gate(loop, 2.0, 0.85)), start + 2.0, 0.26f, 0.0f);
    // Bells: eighth-note arpeggio an octave above the pad, leaning left and right in turn.
    for (int step = 0; step < 8; ++step) {
      const int note = chord.tones[arpeggio[step]] + 12;
      const float gain = step % 2 == 0 ? 0.16f : 0.11f;
      loop.Place(play.Bell(NoteToHz(note), Gate(loop, 0.5, 0.8)), start + step * 0.5, gain,
                 step % 2 == 0 ? -0.35f : 0.35f, LoopBuilder::Bus::Echo);
    }
    // Percussion: soft kick on one and three, shaker on the off-beats, bells on two and four.
    loop.Place(play.Kick(0.2), start, 0.26f, 0.0f);
    loop.Place(play.Kick(0.2), start + 2.0, 0.2f, 0.0f);
    for (int step = 0; step < 4; ++step) {
      loop.Place(play.Shaker(), start + step + 0.5, step % 2 == 0 ? 0.09f : 0.07f, 0.3f);
    }
    loop.Place(play.Jingle(), start + 1.0, 0.09f, -0.25f);
    loop.Place(play.Jingle(), start + 3.0, 0.11f, -0.25f);
  }
  for (const MelodyNote& n : melody) {
    loop.Place(play.Flute(NoteToHz(n.note), Gate(loop, n.beats, 0.92)), n.beat, 0.3f, 0.05f, LoopBuilder::Bus::Echo);
  }
  return {loop.Finish(0.75, 0.42f, 0.32f), BPM, 4, BARS};
}

MusicLoop MakeGameLoop(int sampleRate) {
  constexpr double BPM = 140.0;
  constexpr int BARS = 8;
  LoopBuilder loop(sampleRate, BPM, 4, BARS);
  Instruments play(sampleRate, 0x5EED0140u);

  const std::array<Chord, BARS> chords = {{
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {48, {55, 60, 64, 0}},  // C
      {43, {55, 59, 62, 0}},  // G
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {43, {55, 59, 62, 0}},  // G
      {40, {56, 59, 64, 0}},  // E
  }};
  const std::vector<MelodyNote> melody = {
      {0, 1, 76},     {1, 1, 81},     {2, 0.5, 79},   {2.5, 0.5, 76}, {3, 1, 72},      // Am
      {4, 1.5, 77},   {5.5, 0.5, 76}, {6, 1, 72},     {7, 1, 69},                      // F
      {8, 0.5, 67},   {8.5, 0.5, 72}, {9, 1, 76},     {10, 1.5, 79},  {11.5, 0.5, 76}, // C
      {12, 1.5, 74},  {13.5, 0.5, 71}, {14, 0.5, 74}, {14.5, 1.5, 79},                 // G
      {16, 1, 81},    {17, 1, 84},    {18, 0.5, 83},  {18.5, 0.5, 81}, {19, 1, 76},    // Am
      {20, 1, 77},    {21, 1, 81},    {22, 0.5, 79},  {22.5, 0.5, 77}, {23, 1, 76},    // F
      {24, 1, 74},    {25, 1, 79},    {26, 1, 83},    {27, 1, 86},                     // G
      {28, 1.5, 83},  {29.5, 0.5, 80}, {30, 1.5, 76},                                  // E
  };

  for (int bar = 0; bar < BARS; ++bar) {
    const Chord& chord = chords[bar];
    const double start = bar * 4.0;
    // Pad underneath, quiet, for body.
    for (int tone : chord.tones) {
      if (tone != 0) loop.Place(play.Pad(NoteToHz(tone - 12), Gate(loop, 4.0, 0.9)), start, 0.05f, 0.0f);
    }
    // Bass: eighth notes, root and octave in turn.
    for (int step = 0; step < 8; ++step) {
      const int note = chord.root + (step % 2 == 1 ? 12 : 0);
      loop.Place(play.DriveBass(NoteToHz(note), Gate(loop, 0.5, 0.7)), start + step * 0.5, 0.22f, 0.0f);
    }
    // Plucks on the off-beats, a chord each, into the echo.
    for (int step = 0; step < 4; ++step) {
      for (int tone : chord.tones) {
        if (tone != 0) {
          loop.Place(play.Pluck(NoteToHz(tone), Gate(loop, 0.25, 1.0)), start + step + 0.5, 0.095f,
                     step % 2 == 0 ? -0.3f : 0.3f, LoopBuilder::Bus::Echo);
        }
      }
    }
    // Drums: kick on every beat, snare on two and four, closed hats on eighths and sixteenths.
    for (int beat = 0; beat < 4; ++beat) {
      loop.Place(play.Kick(1.0), start + beat, 0.45f, 0.0f);
      if (beat % 2 == 1) loop.Place(play.Snare(), start + beat, 0.34f, 0.05f);
      loop.Place(play.Hat(false), start + beat + 0.5, 0.2f, 0.25f);
      loop.Place(play.Hat(false), start + beat + 0.25, 0.05f, 0.25f);
      loop.Place(play.Hat(false), start + beat + 0.75, 0.06f, 0.25f);
    }
  }
  // A cymbal opens each half; an open hat lifts into the loop's return.
  loop.Place(play.Cymbal(), 0.0, 0.14f, -0.2f);
  loop.Place(play.Cymbal(), 16.0, 0.12f, 0.2f);
  loop.Place(play.Hat(true), 31.5, 0.12f, 0.25f);

  for (const MelodyNote& n : melody) {
    loop.Place(play.Lead(NoteToHz(n.note), Gate(loop, n.beats, 0.85)), n.beat, 0.25f, 0.0f, LoopBuilder::Bus::Echo);
  }
  return {loop.Finish(0.75, 0.3f, 0.2f), BPM, 4, BARS};
}

}  // namespace snowlark::synth
