// Attack-decay-sustain-release amplitude shape of one note.
#pragma once

namespace snowlark::synth {

struct Envelope {
  double attack = 0.005;   // seconds from 0 to 1, linear
  double decay = 0.1;      // time constant of the fall from 1 toward sustain
  double sustain = 0.7;    // level held while the note is on
  double release = 0.1;    // seconds from the level at note-off down to exactly 0

  // Level at time t (seconds since note-on) of a note held for `gate` seconds. It starts and
  // ends at exactly 0, so a voice never clicks in or out.
  double Level(double t, double gate) const;

  // How long the note sounds in all: gate plus release.
  double Length(double gate) const { return gate + release; }
};

}  // namespace snowlark::synth
