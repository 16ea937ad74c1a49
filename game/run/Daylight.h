// On the run's sun: the light of the day moving on as the run goes further. Over the first
// kilometre the sky, the fog, the sunlight and the shade go gently from a clear morning to a
// warm dusk, and the snowfall from a few light flakes drifting down to a thicker, windier fall,
// so a long run looks like a journey. The distance is the track's own (its scroll speed over
// time), the same as the score's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class DirectionalLight;
class ParticleSystem;
}  // namespace engine

namespace snowlark {

class Daylight : public engine::Component {
 public:
  static constexpr float DUSK_DISTANCE = 1000.0f;  // metres

  struct Look {
    engine::Color sky, light, ambient;
    float intensity;
    float snowfall;       // flakes per second
    engine::Vector3 wind;  // metres per second: across the track and towards the runner
  };
  static constexpr Look MORNING{{0.70f, 0.82f, 0.95f, 1}, {1.0f, 0.97f, 0.9f, 1}, {0.55f, 0.62f, 0.75f, 1}, 0.85f,
                                70.0f, {0.15f, 0.0f, -0.2f}};
  static constexpr Look DUSK{{0.86f, 0.66f, 0.66f, 1}, {1.0f, 0.72f, 0.52f, 1}, {0.46f, 0.44f, 0.62f, 1}, 0.75f,
                             180.0f, {1.0f, 0.0f, -0.8f}};
  // A flake's own colour, a little bluer than the snow on the ground so it reads against it,
  // and how much of the sunlight's colour it takes on.
  static constexpr engine::Color FLAKE{0.80f, 0.87f, 1.0f, 0.95f};
  static constexpr float SNOW_TINT = 0.35f;
  // The snowfall follows in steps this long: finer changes would not show in the fall.
  static constexpr float SNOW_STEP = 1.0f;  // metres

  // The look at a distance: MORNING at 0, DUSK from DUSK_DISTANCE on, eased between.
  static Look At(float metres);
  // Puts the look for `metres` on the camera, the fog, the sun and the snowfall.
  void Apply(float metres);
  float Distance() const { return _distance; }

  // Scene data. The snowfall's emitter box is set where the flakes should land in still air;
  // the wind moves it upwind so that they still land there.
  engine::Camera* _camera = nullptr;
  engine::ParticleSystem* _snow = nullptr;

 protected:
  void Start() override;
  void Update() override;
  // The fog outlives the run's scene: the next scene finds the morning's, as it was built.
  void OnDestroy() override;

 private:
  float _distance = 0;
  engine::DirectionalLight* _sun = nullptr;
  engine::Vector3 _snowHome{};
  float _snowAppliedAt = -1.0f;  // the distance the snowfall last followed, or -1
};

}  // namespace snowlark
