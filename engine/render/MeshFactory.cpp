#include "engine/render/MeshFactory.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Vertices and indices being built; see Mesh.h for the winding.
struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<uint32_t> indices;

  uint32_t Vertex(Vector3 p, Vector3 n) {
    positions.push_back(p);
    normals.push_back(n);
    return static_cast<uint32_t>(positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  MeshPtr Make(const char* name) {
    return std::make_shared<const Mesh>(name, std::move(positions), std::move(normals), std::move(indices));
  }
};

int AtLeast(int value, int least, const char* shape, const char* what) {
  if (value >= least) return value;
  LogWarning(std::string(shape) + " mesh: " + what + " " + std::to_string(value) + " raised to " + std::to_string(least));
  return least;
}

float Length(float value, const char* shape, const char* what) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  LogWarning(std::string(shape) + " mesh: " + what + " " + std::to_string(value) + " must be finite and not negative; using 1");
  return 1.0f;
}

Vector3 Ring(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// Triangles of a grid of rows x columns cells whose corner (row, column) is vertex
// first + row * (columns + 1) + column. Each cell becomes (a, b, c) and (b, d, c) with
// a = (r, c), b = (r, c + 1), c = (r + 1, c), d = (r + 1, c + 1): callers lay rows and columns
// out so that this is clockwise seen from the front. The skip flags leave out the triangles that
// collapse onto a sphere's poles.
void GridTriangles(Builder& b, uint32_t first, int rows, int columns, bool skipFirstRowTop, bool skipLastRowBottom) {
  const uint32_t stride = static_cast<uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const uint32_t v00 = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      const uint32_t v01 = v00 + 1, v10 = v00 + stride, v11 = v10 + 1;
      if (!(skipFirstRowTop && r == 0)) b.Triangle(v00, v01, v10);
      if (!(skipLastRowBottom && r == rows - 1)) b.Triangle(v01, v11, v10);
    }
}

}  // namespace

MeshPtr MeshFactory::Box(Vector3 size) {
  const Vector3 h{Length(size.x, "Box", "width") * 0.5f, Length(size.y, "Box", "height") * 0.5f,
                  Length(size.z, "Box", "depth") * 0.5f};
  // Per face: outward normal n and two edge directions u, v with Cross(v, u) = n.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  Builder b;
  for (const Face& f : faces) {
    const Vector3 c = Vector3::Scale(f.n, h), U = Vector3::Scale(f.u, h), V = Vector3::Scale(f.v, h);
    const uint32_t a = b.Vertex(c - U - V, f.n);
    const uint32_t bb = b.Vertex(c - U + V, f.n);
    const uint32_t cc = b.Vertex(c + U - V, f.n);
    const uint32_t d = b.Vertex(c + U + V, f.n);
    b.Triangle(a, bb, cc);
    b.Triangle(bb, d, cc);
  }
  return b.Make("Box");
}

MeshPtr MeshFactory::Sphere(float radius, int segments, int rings) {
  radius = Length(radius, "Sphere", "radius");
  segments = AtLeast(segments, 3, "Sphere", "segments");
  rings = AtLeast(rings, 2, "Sphere", "rings");
  Builder b;
  // Rows from the top pole (theta 0) to the bottom one; the seam column is doubled.
  for (int r = 0; r <= rings; ++r) {
    const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 n = Ring(phi) * std::sin(theta) + Vector3::Up() * std::cos(theta);
      b.Vertex(n * radius, n);
    }
  }
  // The triangles that would collapse onto a pole are left out.
  GridTriangles(b, 0, rings, segments, true, true);
  return b.Make("Sphere");
}

MeshPtr MeshFactory::Cylinder(float radius, float height, int segments) {
  radius = Length(radius, "Cylinder", "radius");
  const float top = Length(height, "Cylinder", "height") * 0.5f;
  segments = AtLeast(segments, 3, "Cylinder", "segments");
  Builder b;
  for (int row = 0; row < 2; ++row)
    for (int s = 0; s <= segments; ++s) {
      const Vector3 n = Ring(2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments));
      b.Vertex(n * radius + Vector3::Up() * (row == 0 ? top : -top), n);
    }
  GridTriangles(b, 0, 1, segments, false, false);
  for (int cap = 0; cap < 2; ++cap) {
    const Vector3 n = cap == 0 ? Vector3::Up() : -Vector3::Up();
    const uint32_t center = b.Vertex(n * top, n);
    for (int s = 0; s <= segments; ++s)
      b.Vertex(Ring(2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments)) * radius + n * top, n);
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t here = center + 1 + s, next = here + 1;
      if (cap == 0)
        b.Triangle(center, next, here);
      else
        b.Triangle(center, here, next);
    }
  }
  return b.Make("Cylinder");
}

MeshPtr MeshFactory::Cone(float radius, float height, int segments) {
  radius = Length(radius, "Cone", "radius");
  height = Length(height, "Cone", "height");
  segments = AtLeast(segments, 3, "Cone", "segments");
  const float half = height * 0.5f;
  auto step = [segments](float s) { return 2.0f * Mathf::PI * s / static_cast<float>(segments); };
  // The side's normal leans up by the slope: (height * ring, radius), normalised.
  auto slant = [&](float angle) { return (Ring(angle) * height + Vector3::Up() * radius).Normalized(); };
  Builder b;
  const uint32_t base = static_cast<uint32_t>(b.positions.size());
  for (int s = 0; s <= segments; ++s) b.Vertex(Ring(step(static_cast<float>(s))) * radius - Vector3::Up() * half, slant(step(static_cast<float>(s))));
  // One tip vertex per segment, with the normal of the segment's middle.
  for (int s = 0; s < segments; ++s) {
    const uint32_t tip = b.Vertex(Vector3::Up() * half, slant(step(static_cast<float>(s) + 0.5f)));
    b.Triangle(tip, base + static_cast<uint32_t>(s) + 1, base + static_cast<uint32_t>(s));
  }
  const Vector3 down = -Vector3::Up();
  const uint32_t center = b.Vertex(down * half, down);
  for (int s = 0; s <= segments; ++s) b.Vertex(Ring(step(static_cast<float>(s))) * radius + down * half, down);
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) b.Triangle(center, center + 1 + s, center + 2 + s);
  return b.Make("Cone");
}

MeshPtr MeshFactory::SoftDisc(float radius, int layers, int segments) {
  radius = Length(radius, "SoftDisc", "radius");
  layers = AtLeast(layers, 1, "SoftDisc", "layers");
  segments = AtLeast(segments, 3, "SoftDisc", "segments");
  constexpr float LAYER_STEP = 0.004f;  // apart enough that depth testing keeps their order
  Builder b;
  for (int layer = 0; layer < layers; ++layer) {
    const float r = radius * (1.0f - 0.75f * static_cast<float>(layer) / static_cast<float>(layers));
    const Vector3 lift = Vector3::Up() * (LAYER_STEP * static_cast<float>(layer));
    const uint32_t center = b.Vertex(lift, Vector3::Up());
    for (int s = 0; s <= segments; ++s)
      b.Vertex(Ring(2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments)) * r + lift, Vector3::Up());
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) b.Triangle(center, center + 2 + s, center + 1 + s);
  }
  return b.Make("SoftDisc");
}

MeshPtr MeshFactory::Plane(float width, float depth, int divisions) {
  width = Length(width, "Plane", "width");
  depth = Length(depth, "Plane", "depth");
  divisions = AtLeast(divisions, 1, "Plane", "divisions");
  Builder b;
  // Rows run along x, columns along z (see GridTriangles for the corner order).
  for (int ix = 0; ix <= divisions; ++ix)
    for (int iz = 0; iz <= divisions; ++iz) {
      const float x = width * (static_cast<float>(ix) / static_cast<float>(divisions) - 0.5f);
      const float z = depth * (static_cast<float>(iz) / static_cast<float>(divisions) - 0.5f);
      b.Vertex({x, 0.0f, z}, Vector3::Up());
    }
  GridTriangles(b, 0, divisions, divisions, false, false);
  return b.Make("Plane");
}

MeshPtr MeshFactory::Quad(float width, float height) {
  const float hx = Length(width, "Quad", "width") * 0.5f, hy = Length(height, "Quad", "height") * 0.5f;
  const Vector3 n = -Vector3::Forward();
  Builder b;
  // Rows run along x, columns along y.
  b.Vertex({-hx, -hy, 0}, n);
  b.Vertex({-hx, hy, 0}, n);
  b.Vertex({hx, -hy, 0}, n);
  b.Vertex({hx, hy, 0}, n);
  GridTriangles(b, 0, 1, 1, false, false);
  return b.Make("Quad");
}

}  // namespace engine
