// Easing curves: map a tween's progress t in [0, 1] to the fraction of the way to its end value.
#pragma once

namespace engine::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InBack, OutSine, InOutSine };

float Evaluate(Ease ease, float t);

}  // namespace engine::tween
