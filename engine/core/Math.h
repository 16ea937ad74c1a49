// Small value types for positions, rotations, colours and rectangles.
// Conventions: left-handed, y up, z forward (the track runs along z); Euler angles are in
// degrees and applied z, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/StableMath.h"

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The upper bound is applied last, so if lo is greater than hi the result is hi.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is held to [0, 1], so t = 1.5 gives the same result as t = 1; LerpUnclamped extrapolates
// instead.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below that: around 1000 it is
// about 0.001. The fixed floor lets values near zero match.
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison, component by component; use Mathf::Approximately on values that went through
  // arithmetic.
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Too short a vector has no usable direction and gives zero rather than a division by almost
  // nothing, so callers can't assume the result has length 1.
  Vector3 Normalized() const { float m = Magnitude(); return m > 1e-12f ? *this / m : Vector3{}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Right, Up) is Forward, and Cross(Up, Right) is
  // the opposite.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation, expected to have unit length. The default is the identity. Nothing here
// renormalises, so rounding error builds up over long chains of products.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {}; }
  // The same bits on every platform (see StableMath): rotations place what the run collides.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    // A zero axis stays zero, so x, y and z come out 0 and the result leaves vectors unrotated.
    Vector3 n = axis.Normalized();
    double sine = 0, cosine = 1;
    // A quaternion acts on a vector from both sides, so it stores half the angle: 90 degrees about
    // y gives (0, 0.7071, 0, 0.7071).
    StableMath::SinCosDegrees(static_cast<double>(degrees) * 0.5, sine, cosine);
    const float s = static_cast<float>(sine);
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(cosine)};
  }
  // Rotation by z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float ex, float ey, float ez) {
    // The rightmost factor acts first, which is what gives the z, x, y order; swapping factors
    // changes the rotation.
    return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // a * b rotates by b first, then by a, matching the matrix convention.
  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // A shorter form of q * v * Inverse(q), valid for unit length. For 90 degrees about y and v =
  // Forward, t is (1.4142, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0, 0, -1),
  // leaving Right.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // This is the conjugate, which equals the inverse when the length is 1.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Compares components, not rotations: q and its negation turn vectors alike but compare unequal.
  constexpr bool operator==(const Quaternion&) const = default;
  // Euler angles in degrees, each in [0, 360), for the z-x-y order above.
  Vector3 EulerAngles() const;
};

// The default is opaque black, and leaving out alpha gives 1, so full transparency has to be asked
// for.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  // The left and lower-y edges are inside and the far edges outside, so a point on the border of
  // two adjoining rectangles belongs to one of them. Rect(0, 0, 10, 10) contains (0, 0) but not
  // (10, 5), and a zero or negative size contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
