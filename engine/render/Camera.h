// A camera: where the 3D pass looks from, how it projects, and the colour it clears to.
//
// The view matrix turns the left-handed, z-forward world into GL's right-handed eye space (the
// camera looks down -z there); ProjectionMatrix() is then a GL projection. The aspect ratio is
// the screen's unless one is set.
//
// Camera::Main() is the first enabled camera on an active object that is marked main, in the
// order cameras were enabled; null when there is none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

class Camera : public Component {
 public:
  static Camera* Main();

  // Marks the scene's main camera (what game code reaches through Main()).
  bool IsMain() const { return _main; }
  void SetMain(bool main) { _main = main; }

  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Vertical field of view in degrees (perspective), in (0, 180).
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  // Half the visible height in world units (orthographic).
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float halfHeight);
  // Clip distances along the view direction: 0 < near < far.
  float NearClipPlane() const { return _near; }
  float FarClipPlane() const { return _far; }
  void SetClipPlanes(float nearPlane, float farPlane);

  Color BackgroundColor() const { return _background; }
  void SetBackgroundColor(Color color) { _background = color; }

  // Width over height: the one set, else the screen's (1 when the screen has no size yet).
  float Aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { _aspect = 0.0f; }

  // World to eye space (from the transform's position and rotation; scale is ignored).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  // Projection * view.
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
  // x and y from 0 (left, bottom) to 1 (right, top) across the view; z is the distance in front
  // of the camera along its view direction (negative behind it).
  Vector3 WorldToViewportPoint(Vector3 world) const;

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  void Reject(const char* what, float value) const;

  Color _background{0.19f, 0.30f, 0.47f, 1.0f};
  float _fieldOfView = 60.0f;
  float _orthographicSize = 5.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  float _aspect = 0.0f;  // 0: follow the screen
  bool _orthographic = false;
  bool _main = false;
};

}  // namespace engine
