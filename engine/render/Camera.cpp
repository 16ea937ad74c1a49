/*
 * Turns a camera's placement and lens settings into view and projection matrices, and maps world
 * points onto the viewport with them. Enabling adds the camera to the render world's list and
 * disabling takes it out; Main() searches that list afresh on each call. The checked setters keep
 * the old value and log a warning when given one out of range.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

Camera* Camera::Main() {
  for (Camera* c : Engine::Current().GetRenderWorld().Cameras().Items())
    if (c->_main && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnEnable() { Engine::Current().GetRenderWorld().Cameras().Add(*this); }

void Camera::OnDisable() { Engine::Current().GetRenderWorld().Cameras().Remove(*this); }

void Camera::Reject(const char* what, float value) const {
  LogWarning("Camera on \"" + GetSceneObject().Name() + "\": " + what + " " + std::to_string(value) +
             " is out of range; kept the old value");
}

void Camera::SetFieldOfView(float degrees) {
  // Testing for the good range and negating it also rejects NaN, which fails both comparisons.
  if (!(degrees > 0.0f && degrees < 180.0f)) return Reject("field of view", degrees);
  _fieldOfView = degrees;
}

void Camera::SetOrthographicSize(float halfHeight) {
  if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) return Reject("orthographic size", halfHeight);
  _orthographicSize = halfHeight;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) return Reject("near clip plane", nearPlane);
  // Both planes are checked before either is stored, so (1, 0.5) leaves the old pair whole.
  if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) return Reject("far clip plane", farPlane);
  _near = nearPlane;
  _far = farPlane;
}

float Camera::Aspect() const {
  if (_aspect > 0.0f) return _aspect;
  const int w = Screen::Width(), h = Screen::Height();
  if (w <= 0 || h <= 0) return 1.0f;
  return static_cast<float>(w) / static_cast<float>(h);
}

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) return Reject("aspect", aspect);
  _aspect = aspect;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // Inverse of the camera's placement, then z flipped from z-forward to GL's -z-forward.
  const Transform& t = GetTransform();
  const Matrix4x4 inverseRotation = Matrix4x4::Rotate(t.Rotation().Inverse());
  // The product applies right to left: the camera's position moves to the origin first, then its
  // rotation is undone.
  const Matrix4x4 toCamera = inverseRotation * Matrix4x4::Translate(-t.Position());
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * toCamera;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (_orthographic) {
    const float h = _orthographicSize, w = _orthographicSize * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
  }
  return Matrix4x4::Perspective(_fieldOfView, aspect, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = ProjectionMatrix() * Vector4(eye, 1.0f);
  // In perspective, w is 0 for a point level with the eye; dividing by 1 instead keeps the result
  // finite.
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  // Maps -1..1 to 0..1, so 0.5 becomes 0.75. Behind a perspective camera w is negative and x and y
  // come out mirrored, so check z first.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

}  // namespace engine
