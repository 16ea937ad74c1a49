#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace engine {

namespace {

float LengthSquared(Vector3 v) { return Vector3::Dot(v, v); }

bool SpheresOverlap(const ColliderShape& a, const ColliderShape& b) {
  const float r = a.radius + b.radius;
  return LengthSquared(a.center - b.center) <= r * r;
}

bool BoxSphereOverlap(const ColliderShape& box, const ColliderShape& sphere) {
  // Nearest point of the box to the sphere's centre, found in the box's own axes.
  const Vector3 d = sphere.center - box.center;
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  Vector3 nearest = box.center;
  for (int i = 0; i < 3; ++i) {
    const float along = Mathf::Clamp(Vector3::Dot(d, box.axes[i]), -half[i], half[i]);
    nearest += box.axes[i] * along;
  }
  return LengthSquared(sphere.center - nearest) <= sphere.radius * sphere.radius;
}

// Separating-axis test: two boxes are apart exactly when one of their 6 face normals or one of
// the 9 cross products of their edges separates their projections.
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  // b's axes in a's frame, and the distance between centres in a's frame.
  float r[3][3];
  float absR[3][3];
  // Edges that are nearly parallel make a cross product of almost zero length; the epsilon keeps
  // that axis from reporting a false separation.
  constexpr float EPSILON = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + EPSILON;
    }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};

  for (int i = 0; i < 3; ++i) {  // a's face normals
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's face normals
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {  // a's edge i crossed with b's edge j
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

ColliderShape ColliderShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
  ColliderShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.axes[0] = rotation * Vector3::Right();
  s.axes[1] = rotation * Vector3::Up();
  s.axes[2] = rotation * Vector3::Forward();
  s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  return s;
}

ColliderShape ColliderShape::Sphere(Vector3 center, float radius) {
  ColliderShape s;
  s.kind = Kind::Sphere;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

BoundingBox ColliderShape::Bounds() const {
  BoundingBox b;
  b.center = center;
  if (kind == Kind::Sphere) {
    b.extents = {radius, radius, radius};
    return b;
  }
  const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    const Vector3 e = axes[i] * half[i];
    b.extents += Vector3{std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)};
  }
  return b;
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
  using K = ColliderShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SpheresOverlap(a, b);
  if (a.kind == K::Box && b.kind == K::Box) return BoxesOverlap(a, b);
  return a.kind == K::Box ? BoxSphereOverlap(a, b) : BoxSphereOverlap(b, a);
}

}  // namespace engine
