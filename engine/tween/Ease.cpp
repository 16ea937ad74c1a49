/*
 * Turns a tween's progress into a blend factor, using polynomials and the engine's own sine and
 * cosine.
 */
#include "engine/tween/Ease.h"

#include "engine/core/StableMath.h"

namespace engine::tween {

float Evaluate(Ease ease, float t) {
  // The ends return exactly 0 and 1, so rounding inside a curve can't leave a finished tween
  // beside its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float back = 1.70158f;
  constexpr double pi = 3.14159265358979323846;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    // Passes 1 before settling: t = 0.5 gives u = -0.5 and about 1.088.
    case Ease::OutBack: { float u = t - 1; return u * u * ((back + 1) * u + back) + 1; }
    case Ease::InBack: return t * t * ((back + 1) * t - back);
    // Our own sine: the C libraries' differ in the last bit between platforms.
    case Ease::OutSine: return static_cast<float>(StableMath::Sin(t * pi * 0.5));
    case Ease::InOutSine: return static_cast<float>(-(StableMath::Cos(pi * t) - 1) * 0.5);
  }
  return t;
}

}  // namespace engine::tween
