/*
 * Recovers Euler angles from a unit quaternion by reading entries of its rotation matrix, then
 * wraps them into [0, 360).
 */
#include "engine/core/Math.h"

namespace engine {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which is outside the range.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push sinX just past 1, where asin returns NaN.
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Near 90 degrees about x, the y and z turns share one axis, so z is fixed at 0 and y takes
    // the whole turn.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

}  // namespace engine
