#include "game/run/CameraShake.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace snowlark {

void CameraShake::Shake(float amplitude, float seconds) {
  if (_sequence.IsActive())
    _sequence.Kill();
  else
    _rest = GetTransform().Position();
  _amplitude = amplitude;
  Apply(0);
  _sequence = engine::tween::NewSequence();
  _sequence.Append(engine::tween::To([] { return 0.0f; }, [this](float t) { Apply(t); }, 1.0f, seconds).SetEase(engine::tween::Ease::Linear));
  _sequence.OnComplete([this] { GetTransform().SetPosition(_rest); });
  _sequence.SetUpdate(true);
}

void CameraShake::Apply(float t) {
  // Two unrelated wobbles across and up, falling off with the square of the time left: a hard
  // knock that settles, not a steady buzz.
  const float fade = (1.0f - t) * (1.0f - t);
  const float phase = t * 40.0f;
  const engine::Vector3 offset{std::sin(phase * 1.7f) * _amplitude * fade, std::sin(phase * 2.3f + 1.1f) * _amplitude * 0.7f * fade, 0};
  GetTransform().SetPosition(_rest + offset);
}

void CameraShake::OnDestroy() { _sequence.Kill(); }

}  // namespace snowlark
