// A directional light (the sun): parallel light along the object's forward axis, plus the
// ambient colour that lights every surface evenly. The renderer uses the first one enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  Color LightColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Intensity() const { return _intensity; }
  void SetIntensity(float intensity);
  Color AmbientColor() const { return _ambient; }
  void SetAmbientColor(Color color) { _ambient = color; }
  // The way the light travels, in world space (unit length).
  Vector3 Direction() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  Color _color = Color::White();
  Color _ambient{0.35f, 0.38f, 0.45f, 1.0f};
  float _intensity = 1.0f;
};

}  // namespace engine
