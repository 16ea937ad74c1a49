/*
 * Implements matrix products, point and direction transforms, inversion, and the builders for
 * placement and projection. Elements are reached through (row, column), so the formulas read as in
 * ordinary notation whatever the storage order. The transforms go through the Vector4 product and
 * differ in the w they feed in and in what they do with the w that comes out. Builders start from
 * the identity or from zero and fill in the entries that differ.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = Zero();
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Dividing by w is what makes distant things smaller after Perspective; affine matrices keep w at
// 1 and can use MultiplyPoint3x4.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  if (r.w == 0.0f) return r.XYZ();
  return r.XYZ() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return (*this * Vector4(p, 1.0f)).XYZ(); }

// With w = 0 the translation column contributes nothing.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.0f)).XYZ(); }

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
  return t;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Adjugate over determinant, from the 2x2 minors of the top and bottom row pairs. Doubles keep
  // the cancellation in the determinant from eating the float precision.
  auto a = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
  // The s values are minors of rows 0 and 1, the c values of rows 2 and 3. Both are numbered by
  // column pair: 01, 02, 03, 12, 13, 23.
  const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Each top minor is paired with the bottom minor of the other two columns, so the indices add up
  // to 5. For Scale(2, 3, 4), s0 is 6 and c5 is 4, giving 24.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Rejects an exactly zero determinant as well as NaN or infinity; a nearly singular matrix is
  // still inverted and can give very large entries.
  if (det == 0.0 || !std::isfinite(det)) return Zero();
  const double k = 1.0 / det;
  const double inv[4][4] = {
      {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
       a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
      {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
       -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
      {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
       a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
      {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
       -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
  };
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = static_cast<float>(inv[row][c] * k);
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Needs a unit quaternion. The columns are the rotated axes: 90 degrees about y puts (1, 0, 0) in
// column 2, so Forward becomes Right.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r(0, 0) = 1 - 2 * (yy + zz);
  r(0, 1) = 2 * (xy - wz);
  r(0, 2) = 2 * (xz + wy);
  r(1, 0) = 2 * (xy + wz);
  r(1, 1) = 1 - 2 * (xx + zz);
  r(1, 2) = 2 * (yz - wx);
  r(2, 0) = 2 * (xz - wy);
  r(2, 1) = 2 * (yz + wx);
  r(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Scaling the columns equals multiplying by Scale on the right, without two full matrix
  // products.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  // Half the view angle sets the scale: 90 degrees gives f = 1.
  const float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // Maps the near plane to -1 and the far plane to 1 after the divide. With near 1 and far 3 the
  // entries are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
  r(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
  // Makes the resulting w equal to -z, the distance in front of the eye.
  r(3, 2) = -1.0f;
  return r;
}

// Opposite bounds must differ, since each difference is a divisor. With left 0 and right 800, x =
// 0 maps to -1 and x = 800 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

}  // namespace engine
