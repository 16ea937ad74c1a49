// A 4x4 float matrix for placing meshes and for cameras.
// Storage is column-major (element (row, column) at m[column * 4 + row]), the layout GL uploads
// without transposing. Points are column vectors: M * p, so A * B applies B first.
//
// Projections follow GL: they take a right-handed eye space that looks down -z and give clip
// space with x, y and z in [-w, w]. The camera's view matrix turns this engine's left-handed,
// z-forward world into that eye space (see Camera).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() {
    Matrix4x4 z;
    for (float& v : z.m) v = 0;
    return z;
  }

  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  const float* Data() const { return m; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4&) const = default;

  // A point through the full matrix, divided by w (projections); w = 0 gives the undivided xyz.
  Vector3 MultiplyPoint(Vector3 p) const;
  // A point through an affine matrix (no divide).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // A direction: rotation and scale only.
  Vector3 MultiplyVector(Vector3 v) const;

  Matrix4x4 Transposed() const;
  // The inverse; the zero matrix when this one cannot be inverted.
  Matrix4x4 Inverse() const;

  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translate * Rotate * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);

  // GL perspective: vertical field of view in degrees, width / height, clip distances (> 0).
  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  // GL orthographic box in eye space.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
};

}  // namespace engine
