/*
 * Keeps a light's settings and lists it in the render world while it is enabled; its direction is
 * read from the transform on each call.
 */
#include "engine/render/DirectionalLight.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

void DirectionalLight::SetIntensity(float intensity) {
  // NaN would slip past the sign test alone, as it compares false; 0 is accepted.
  if (!std::isfinite(intensity) || intensity < 0.0f) {
    LogWarning("DirectionalLight on \"" + GetSceneObject().Name() + "\": intensity " + std::to_string(intensity) +
               " must be finite and not negative; kept the old value");
    return;
  }
  _intensity = intensity;
}

Vector3 DirectionalLight::Direction() const { return GetTransform().Forward().Normalized(); }

void DirectionalLight::OnEnable() { Engine::Current().GetRenderWorld().Lights().Add(*this); }

void DirectionalLight::OnDisable() { Engine::Current().GetRenderWorld().Lights().Remove(*this); }

}  // namespace engine
