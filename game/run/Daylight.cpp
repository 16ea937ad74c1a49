/*
 * Each frame's scroll speed times frame time is added to a running distance, which is turned into
 * a blended look and pushed to the camera, fog, sun and snowfall. Start applies the look for zero,
 * so the scene opens on the morning. Updates stop once the dusk look has been applied.
 */
#include "game/run/Daylight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/app/GameEnv.h"

namespace snowlark {

namespace {
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Daylight::Look Daylight::At(float metres) {
  const float x = std::clamp(metres / DUSK_DISTANCE, 0.0f, 1.0f);
  // At 250 m, x is 0.25 and t about 0.16; at 500 m both are 0.5.
  const float t = x * x * (3.0f - 2.0f * x);  // slow to start and to settle
  return {Mix(MORNING.sky, DUSK.sky, t),
          Mix(MORNING.light, DUSK.light, t),
          Mix(MORNING.ambient, DUSK.ambient, t),
          MORNING.intensity + (DUSK.intensity - MORNING.intensity) * t,
          MORNING.snowfall + (DUSK.snowfall - MORNING.snowfall) * t,
          MORNING.wind + (DUSK.wind - MORNING.wind) * t};
}

void Daylight::Apply(float metres) {
  const Look look = At(metres);
  if (_camera) _camera->SetBackgroundColor(look.sky);
  engine::RenderSettings::Current().fog.color = look.sky;
  if (!_sun) _sun = GetSceneObject().GetComponent<engine::DirectionalLight>();
  if (_sun) {
    _sun->SetColor(look.light);
    _sun->SetIntensity(look.intensity);
    _sun->SetAmbientColor(look.ambient);
  }
  // The first call passes on the negative marker; the dusk end passes even when under a step has
  // gone by, so the final look is not missed.
  if (_snow && (_snowAppliedAt < 0 || std::abs(metres - _snowAppliedAt) >= SNOW_STEP || metres >= DUSK_DISTANCE)) {
    _snowAppliedAt = metres;
    _snow->SetEmissionRate(look.snowfall);
    _snow->SetWind(look.wind);
    _snow->SetStartColor(Mix(FLAKE, {look.light.r, look.light.g, look.light.b, FLAKE.a}, SNOW_TINT));
    // Upwind by half a flake's drift, so the fall stays centred on the track.
    const engine::Vector3 drift = look.wind * (_snow->StartLifetime() * 0.5f);
    // Offset from the stored home, not the current position, so repeated calls don't accumulate.
    _snow->GetTransform().SetPosition({_snowHome.x - drift.x, _snowHome.y, _snowHome.z - drift.z});
  }
}

void Daylight::Start() {
  _sun = GetSceneObject().GetComponent<engine::DirectionalLight>();
  // Read before Apply, which moves the emitter relative to it.
  if (_snow) _snowHome = _snow->GetTransform().Position();
  Apply(0);
}

void Daylight::OnDestroy() { engine::RenderSettings::Current().fog.color = MORNING.sky; }

void Daylight::Update() {
  const float step = GameEnv::ScrollSpeed() * engine::Time::DeltaTime();
  if (!(step > 0)) return;
  _distance += step;
  // Adding the step lets the frame that crosses the limit through: with 0.5 m steps, 1000.3 is
  // applied and 1000.8 is not.
  if (_distance <= DUSK_DISTANCE + step) Apply(_distance);
}

}  // namespace snowlark
