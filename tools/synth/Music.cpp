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

void PlaceMelody(LoopBuilder& loop, Instruments& play, const std::vector<MelodyNote>& melody, double atBeat, int transpose,
                 float gain, bool flute) {
  for (const MelodyNote& n : melody) {
    const double hz = NoteToHz(n.note + transpose);
    loop.Place(flute ? play.Flute(hz, Gate(loop, n.beats, 0.92)) : play.Lead(hz, Gate(loop, n.beats, 0.85)), atBeat + n.beat, gain, 0.05f,
               LoopBuilder::Bus::Echo);
  }
}

}  // namespace

// Sixteen bars in four sections of four: the tune (A), the tune on bells over a bare pad (A2),
// a turn to the relative minor with a new line (B), and the tune again with everything (A3).
MusicLoop MakeTitleLoop(int sampleRate) {
  constexpr double BPM = 80.0;
  constexpr int BARS = 16;
  LoopBuilder loop(sampleRate, BPM, 4, BARS);
  Instruments play(sampleRate, 0x5EED7171u);

  const std::array<Chord, 4> home = {{
      {48, {60, 64, 67, 71}},  // Cmaj7
      {45, {57, 60, 64, 67}},  // Am7
      {41, {53, 57, 60, 64}},  // Fmaj7
      {43, {55, 59, 62, 69}},  // G add9
  }};
  const std::array<Chord, 4> turn = {{
      {50, {62, 65, 69, 72}},  // Dm7
      {43, {55, 59, 62, 65}},  // G7
      {40, {52, 55, 59, 62}},  // Em7
      {45, {57, 60, 64, 67}},  // Am7, leaning back to C
  }};
  const std::vector<MelodyNote> tune = {
      {0, 1.5, 79},  {1.5, 0.5, 76}, {2, 1, 74},  {3, 1, 76},   //
      {4, 2, 72},    {6, 1, 76},     {7, 1, 79},                //
      {8, 1.5, 81},  {9.5, 0.5, 79}, {10, 1, 77}, {11, 1, 76},  //
      {12, 2, 74},   {14, 1, 71},    {15, 1, 74},
  };
  const std::vector<MelodyNote> turnLine = {
      {0, 2, 77},  {2, 1, 76},    {3, 1, 74},  //
      {4, 1.5, 74}, {5.5, 0.5, 77}, {6, 2, 79},  //
      {8, 1, 76},  {9, 1, 74},    {10, 2, 71},  //
      {12, 3, 72}, {15, 1, 76},
  };
  const std::array<int, 8> arpeggio = {0, 1, 2, 3, 1, 2, 3, 2};

  for (int bar = 0; bar < BARS; ++bar) {
    const int section = bar / 4;
    const Chord& chord = section == 2 ? turn[bar % 4] : home[bar % 4];
    const double start = bar * 4.0;
    const bool drums = section != 1;
    // Pad: the whole bar, swelling in; its release overlaps the next chord.
    for (int i = 0; i < 4; ++i) {
      loop.Place(play.Pad(NoteToHz(chord.tones[i]), Gate(loop, 4.0, 0.9)), start, section == 1 ? 0.11f : 0.09f, -0.4f + 0.27f * i);
    }
    // Bass: root, then the fifth, in halves; in the bare section one long root; walking up the
    // chord in quarters the last time round.
    if (section == 1) {
      loop.Place(play.SoftBass(NoteToHz(chord.root), Gate(loop, 4.0, 0.9)), start, 0.26f, 0.0f);
    } else if (section == 3) {
      const std::array<int, 4> walk = {0, 7, 12, 7};
      for (int beat = 0; beat < 4; ++beat)
        loop.Place(play.SoftBass(NoteToHz(chord.root + walk[beat]), Gate(loop, 1.0, 0.8)), start + beat, 0.27f, 0.0f);
    } else {
      loop.Place(play.SoftBass(NoteToHz(chord.root), Gate(loop, 2.0, 0.85)), start, 0.30f, 0.0f);
      loop.Place(play.SoftBass(NoteToHz(chord.root + 7), Gate(loop, 2.0, 0.85)), start + 2.0, 0.26f, 0.0f);
    }
    // Bells: eighth-note arpeggio an octave above the pad, leaning left and right in turn (the
    // bare section carries the tune on bells instead).
    if (section != 1) {
      for (int step = 0; step < 8; ++step) {
        // The last time round the arpeggio runs down from the top instead.
        const int note = chord.tones[section == 3 ? arpeggio[7 - step] : arpeggio[step]] + (section == 3 ? 24 : 12);
        const float gain = step % 2 == 0 ? 0.16f : 0.11f;
        loop.Place(play.Bell(NoteToHz(note), Gate(loop, 0.5, 0.8)), start + step * 0.5, gain, step % 2 == 0 ? -0.35f : 0.35f,
                   LoopBuilder::Bus::Echo);
      }
    }
    // Percussion: soft kick on one and three, shaker on the off-beats, bells on two and four.
    if (drums) {
      loop.Place(play.Kick(0.2), start, 0.26f, 0.0f);
      loop.Place(play.Kick(0.2), start + 2.0, 0.2f, 0.0f);
      loop.Place(play.Jingle(), start + 1.0, 0.09f, -0.25f);
      loop.Place(play.Jingle(), start + 3.0, 0.11f, -0.25f);
    }
    for (int step = 0; step < 4; ++step) {
      loop.Place(play.Shaker(), start + step + 0.5, step % 2 == 0 ? 0.09f : 0.07f, 0.3f);
    }
  }
  PlaceMelody(loop, play, tune, 0.0, 0, 0.3f, true);
  for (const MelodyNote& n : tune)
    loop.Place(play.Bell(NoteToHz(n.note + 12), Gate(loop, n.beats, 0.9)), 16.0 + n.beat, 0.17f, 0.1f, LoopBuilder::Bus::Echo);
  PlaceMelody(loop, play, turnLine, 32.0, 0, 0.28f, true);
  PlaceMelody(loop, play, tune, 48.0, 12, 0.24f, true);  // up an octave the last time round,
  PlaceMelody(loop, play, tune, 48.0, -12, 0.14f, true);  // with a low voice under it
  return {loop.Finish(0.75, 0.42f, 0.32f), BPM, 4, BARS};
}

// Twenty-eight bars: the tune (A, 8), a half-time breakdown with a new line (B, 8), the tune
// with a lower double and busier hats (A2, 8), and a drum build back into the top (4).
MusicLoop MakeGameLoop(int sampleRate) {
  constexpr double BPM = 140.0;
  constexpr int BARS = 28;
  LoopBuilder loop(sampleRate, BPM, 4, BARS);
  Instruments play(sampleRate, 0x5EED0140u);

  const std::array<Chord, 8> home = {{
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {48, {55, 60, 64, 0}},  // C
      {43, {55, 59, 62, 0}},  // G
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {43, {55, 59, 62, 0}},  // G
      {40, {56, 59, 64, 0}},  // E
  }};
  const std::array<Chord, 8> breakdown = {{
      {38, {57, 62, 65, 0}},  // Dm
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {48, {55, 60, 64, 0}},  // C
      {38, {57, 62, 65, 0}},  // Dm
      {45, {57, 60, 64, 0}},  // Am
      {46, {58, 62, 65, 0}},  // Bb
      {40, {56, 59, 64, 0}},  // E
  }};
  const std::array<Chord, 4> build = {{
      {45, {57, 60, 64, 0}},  // Am
      {41, {53, 57, 60, 0}},  // F
      {43, {55, 59, 62, 0}},  // G
      {40, {56, 59, 64, 0}},  // E
  }};
  const std::vector<MelodyNote> tune = {
      {0, 1, 76},     {1, 1, 81},     {2, 0.5, 79},   {2.5, 0.5, 76}, {3, 1, 72},      // Am
      {4, 1.5, 77},   {5.5, 0.5, 76}, {6, 1, 72},     {7, 1, 69},                      // F
      {8, 0.5, 67},   {8.5, 0.5, 72}, {9, 1, 76},     {10, 1.5, 79},  {11.5, 0.5, 76}, // C
      {12, 1.5, 74},  {13.5, 0.5, 71}, {14, 0.5, 74}, {14.5, 1.5, 79},                 // G
      {16, 1, 81},    {17, 1, 84},    {18, 0.5, 83},  {18.5, 0.5, 81}, {19, 1, 76},    // Am
      {20, 1, 77},    {21, 1, 81},    {22, 0.5, 79},  {22.5, 0.5, 77}, {23, 1, 76},    // F
      {24, 1, 74},    {25, 1, 79},    {26, 1, 83},    {27, 1, 86},                     // G
      {28, 1.5, 83},  {29.5, 0.5, 80}, {30, 1.5, 76},                                  // E
  };
  const std::vector<MelodyNote> breakLine = {
      {0, 3, 74},   {3, 1, 77},                  // Dm
      {4, 2, 76},   {6, 2, 72},                  // Am
      {8, 3, 72},   {11, 1, 69},                 // F
      {12, 2, 67},  {14, 2, 72},                 // C
      {16, 3, 74},  {19, 1, 81},                 // Dm
      {20, 2, 79},  {22, 2, 76},                 // Am
      {24, 2, 77},  {26, 2, 74},                 // Bb
      {28, 2, 71},  {30, 1, 68}, {31, 1, 71},    // E
  };

  for (int bar = 0; bar < BARS; ++bar) {
    const int section = bar < 8 ? 0 : bar < 16 ? 1 : bar < 24 ? 2 : 3;
    const Chord& chord = section == 1 ? breakdown[bar % 8] : section == 3 ? build[bar % 4] : home[bar % 8];
    const double start = bar * 4.0;
    // Pad underneath, quiet, for body; fuller in the breakdown, where it carries the harmony.
    for (int tone : chord.tones) {
      if (tone != 0) loop.Place(play.Pad(NoteToHz(tone - 12), Gate(loop, 4.0, 0.9)), start, section == 1 ? 0.09f : 0.05f, 0.0f);
    }
    // Bass: eighth notes, root and octave in turn; halves in the breakdown.
    if (section == 1) {
      for (int half = 0; half < 2; ++half)
        loop.Place(play.DriveBass(NoteToHz(chord.root + 12 * half), Gate(loop, 2.0, 0.8)), start + half * 2.0, 0.2f, 0.0f);
    } else {
      for (int step = 0; step < 8; ++step) {
        const int note = chord.root + (step % 2 == 1 ? 12 : 0);
        loop.Place(play.DriveBass(NoteToHz(note), Gate(loop, 0.5, 0.7)), start + step * 0.5, 0.22f, 0.0f);
      }
    }
    // Plucks on the off-beats, a chord each, into the echo.
    for (int step = 0; step < 4; ++step) {
      for (int tone : chord.tones) {
        if (tone != 0) {
          loop.Place(play.Pluck(NoteToHz(tone), Gate(loop, 0.25, 1.0)), start + step + 0.5, section == 1 ? 0.11f : 0.095f,
                     step % 2 == 0 ? -0.3f : 0.3f, LoopBuilder::Bus::Echo);
        }
      }
    }
    // Drums: kick on every beat, snare on two and four, closed hats on eighths and sixteenths;
    // the breakdown has a kick on one and a snare on three only, the build a snare roll at its end.
    for (int beat = 0; beat < 4; ++beat) {
      if (section == 1) {
        if (beat == 0) loop.Place(play.Kick(0.8), start, 0.4f, 0.0f);
        if (beat == 2) loop.Place(play.Snare(), start + beat, 0.3f, 0.05f);
        loop.Place(play.Hat(false), start + beat + 0.5, 0.14f, 0.25f);
        continue;
      }
      loop.Place(play.Kick(1.0), start + beat, 0.45f, 0.0f);
      if (beat % 2 == 1) loop.Place(play.Snare(), start + beat, 0.34f, 0.05f);
      loop.Place(play.Hat(false), start + beat + 0.5, 0.2f, 0.25f);
      loop.Place(play.Hat(false), start + beat + 0.25, section == 2 ? 0.09f : 0.05f, 0.25f);
      loop.Place(play.Hat(false), start + beat + 0.75, section == 2 ? 0.1f : 0.06f, 0.25f);
    }
    if (section == 3 && bar == BARS - 1) {
      for (int step = 0; step < 8; ++step) loop.Place(play.Snare(), start + step * 0.5, 0.12f + 0.03f * step, 0.05f);
    }
  }
  // A cymbal opens each section and the middle of the long ones; an open hat lifts into the
  // loop's return.
  for (double beat : {0.0, 16.0, 32.0, 64.0, 80.0, 96.0}) loop.Place(play.Cymbal(), beat, 0.13f, beat == 16.0 || beat == 80.0 ? 0.2f : -0.2f);
  loop.Place(play.Hat(true), BARS * 4.0 - 0.5, 0.2f, 0.25f);

  PlaceMelody(loop, play, tune, 0.0, 0, 0.25f, false);
  PlaceMelody(loop, play, breakLine, 32.0, 0, 0.22f, false);
  PlaceMelody(loop, play, tune, 64.0, 0, 0.25f, false);
  PlaceMelody(loop, play, tune, 64.0, -12, 0.1f, false);
  return {loop.Finish(0.75, 0.3f, 0.2f), BPM, 4, BARS};
}

}  // namespace snowlark::synth
