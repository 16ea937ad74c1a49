#include "engine/runtime/FixedStepper.h"

#include <cmath>

namespace engine {

int FixedStepper::StepsFor(double realSeconds, int speed) {
  if (!(realSeconds > 0) || !std::isfinite(realSeconds) || _step <= 0) return 0;
  if (speed < 1) speed = 1;
  _owed += realSeconds * speed;
  const double jitter = _step * JITTER;
  const int cap = MAX_STEPS_PER_FRAME * speed;
  const double whole = std::floor((_owed + jitter) / _step);
  if (whole > cap) {
    _owed = 0;  // too far behind: what is past the cap is dropped
    return cap;
  }
  const int steps = static_cast<int>(whole);
  _owed -= steps * _step;
  return steps;
}

}  // namespace engine
