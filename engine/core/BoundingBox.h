// An axis-aligned box in world space, by centre and half size (what colliders and meshes
// report as their bounds).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct BoundingBox {
  Vector3 center{};
  Vector3 extents{};  // half the size on each axis, never negative

  constexpr BoundingBox() = default;
  constexpr BoundingBox(Vector3 center_, Vector3 size)
      : center(center_), extents{Abs(size.x) * 0.5f, Abs(size.y) * 0.5f, Abs(size.z) * 0.5f} {}
  static constexpr BoundingBox FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }

  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching faces count as intersecting.
  constexpr bool Intersects(const BoundingBox& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  // The point of the box nearest to p; p itself when it is inside.
  constexpr Vector3 ClosestPoint(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  }
  // Grows the box to take in p.
  constexpr void Encapsulate(Vector3 p) {
    Vector3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  constexpr bool operator==(const BoundingBox&) const = default;

 private:
  static constexpr float Abs(float v) { return v < 0 ? -v : v; }
};

}  // namespace engine
