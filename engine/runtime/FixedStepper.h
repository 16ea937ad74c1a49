// How many fixed steps a shown frame runs. Real time goes into an account; every whole step in
// it is run, the rest carries to the next frame, so over time the game steps exactly as fast as
// real time goes. A frame whose length is a hair off a whole number of steps (the display's
// timer jitters) still counts as that number: the account may run a little below zero, and the
// next frames pay it back. After a stall (a slow frame, a dragged window) at most a few steps
// run and the rest is dropped: the game slows down rather than spiral into ever longer frames.
#pragma once

namespace engine {

class FixedStepper {
 public:
  static constexpr int MAX_STEPS_PER_FRAME = 4;
  // How far off a whole step a frame may be and still count as it, as a part of a step.
  static constexpr double JITTER = 1.0 / 8.0;

  explicit FixedStepper(double stepSeconds = 1.0 / 60.0) : _step(stepSeconds) {}

  double StepSeconds() const { return _step; }
  // `speed` times as many steps as the real time asks (a replay watched at 2x or 4x), capped
  // at speed times MAX_STEPS_PER_FRAME. Time that is not a number or negative counts as none.
  int StepsFor(double realSeconds, int speed = 1);
  void Reset() { _owed = 0; }
  // Seconds of game time owed to the next frame (below zero: taken early).
  double Owed() const { return _owed; }

 private:
  double _step;
  double _owed = 0;
};

}  // namespace engine
