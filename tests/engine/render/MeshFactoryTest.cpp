/*
 * Builds one mesh of each basic shape from a table and checks counts, bounds, normals, winding and
 * enclosed volume. The table drives the first three tests, so a new row is covered by all of them.
 * The volume test leaves out open shapes. The remaining tests cover facing, too few segments and a
 * Mesh built from inconsistent data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/MeshFactory.h"

using engine::Mesh;
using engine::MeshFactory;
using engine::MeshPtr;
using engine::Vector3;

namespace {

struct MeshCase {
  const char* name;
  std::function<MeshPtr()> make;
  std::size_t vertices;
  std::size_t indices;
  Vector3 boundsSize;
  // Closed shapes enclose a volume (checked from the winding); open ones have none.
  bool closed;
  float volume;
  float volumeTolerance;
};

// Signed volume by the divergence theorem: exact for a closed mesh whose triangles all face out.
float EnclosedVolume(const Mesh& m) {
  double v = 0;
  const auto& p = m.Positions();
  const auto& idx = m.Indices();
  // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6. For
  // the 1 by 2 by 3 box, each face adds its area times its distance from the origin over 3, which
  // is 1, so six faces give 6. A triangle wound the wrong way would subtract its share.
  for (std::size_t i = 0; i < idx.size(); i += 3)
    v += Vector3::Dot(p[idx[i]], Vector3::Cross(p[idx[i + 1]], p[idx[i + 2]])) / 6.0;
  return static_cast<float>(v);
}

// Stands above the table because globals in one file are initialised from top to bottom, and the
// volumes there use it.
const float PI = engine::Mathf::PI;

// Polygon of n sides inscribed in a circle of radius r.
float PolygonArea(int n, float r) { return 0.5f * static_cast<float>(n) * r * r * std::sin(2 * PI / static_cast<float>(n)); }

// The sphere counts fit a grid with one extra row and column: 8 by 6 gives 9 * 7 = 63 vertices,
// and 8 * 5 * 6 = 240 indices because cells at the poles have one triangle. Spheres need loose
// tolerances since flat facets lie inside the true surface. The 12-sided base has area 0.75, so
// the cylinder holds 1.5 and the cone 0.25.
const MeshCase CASES[] = {
    {"box", [] { return MeshFactory::Box({1, 2, 3}); }, 24, 36, {1, 2, 3}, true, 6.0f, 1e-4f},
    {"coarse sphere", [] { return MeshFactory::Sphere(0.5f, 8, 6); }, 63, 240, {1, 1, 1}, true, 4.0f / 3.0f * PI * 0.125f, 0.1f},
    // A finer sphere comes within about 1 % of a true sphere's volume.
    {"fine sphere", [] { return MeshFactory::Sphere(0.5f, 32, 24); }, 825, 4416, {1, 1, 1}, true, 4.0f / 3.0f * PI * 0.125f, 0.008f},
    {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 12); }, 54, 144, {1, 2, 1}, true, PolygonArea(12, 0.5f) * 2, 1e-4f},
    {"cone", [] { return MeshFactory::Cone(0.5f, 1, 12); }, 39, 72, {1, 1, 1}, true, PolygonArea(12, 0.5f) / 3, 1e-4f},
    {"plane", [] { return MeshFactory::Plane(2, 3, 4); }, 25, 96, {2, 0, 3}, false, 0, 0},
    {"quad", [] { return MeshFactory::Quad(1, 2); }, 4, 6, {1, 2, 0}, false, 0, 0},
};

TEST(MeshFactory, ShapesHaveTheirCountsSizesAndUnitNormals) {
  for (const MeshCase& c : CASES) {
    SCOPED_TRACE(c.name);
    MeshPtr mesh = c.make();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), c.vertices);
    EXPECT_EQ(mesh->Indices().size(), c.indices);
    EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
    for (const Vector3& n : mesh->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
    for (uint32_t i : mesh->Indices()) EXPECT_LT(i, mesh->VertexCount());
    const Vector3 size = mesh->LocalBounds().Size();
    EXPECT_NEAR(size.x, c.boundsSize.x, 1e-5f);
    EXPECT_NEAR(size.y, c.boundsSize.y, 1e-5f);
    EXPECT_NEAR(size.z, c.boundsSize.z, 1e-5f);
    EXPECT_NEAR(mesh->LocalBounds().center.Magnitude(), 0.0f, 1e-5f);  // centred on the origin
  }
}

TEST(MeshFactory, TrianglesAreWoundClockwiseSeenFromTheirNormalsSide) {
  for (const MeshCase& c : CASES) {
    SCOPED_TRACE(c.name);
    MeshPtr mesh = c.make();
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const uint32_t a = idx[i], b = idx[i + 1], d = idx[i + 2];
      const Vector3 face = Vector3::Cross(p[b] - p[a], p[d] - p[a]);
      // A triangle without area has no direction, so it must be ruled out before the dot product
      // can mean anything.
      ASSERT_GT(face.Magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
      // The sum stands in for the average normal, as just the sign of the dot product counts.
      const Vector3 shading = n[a] + n[b] + n[d];
      ASSERT_GT(Vector3::Dot(face, shading), 0.0f) << "triangle " << i / 3 << " faces away from its normals";
    }
  }
}

TEST(MeshFactory, ClosedShapesEncloseTheirVolumeWithNormalsOutward) {
  for (const MeshCase& c : CASES) {
    if (!c.closed) continue;
    SCOPED_TRACE(c.name);
    MeshPtr mesh = c.make();
    EXPECT_NEAR(EnclosedVolume(*mesh), c.volume, c.volumeTolerance);
    // These shapes are convex and centred on the origin, so a vertex's position also serves as its
    // outward direction.
    for (std::size_t i = 0; i < mesh->VertexCount(); ++i)
      EXPECT_GT(Vector3::Dot(mesh->Normals()[i], mesh->Positions()[i]), 0.0f) << "vertex " << i;
  }
}

TEST(MeshFactory, FlatShapesFaceTheirDocumentedWay) {
  const MeshPtr plane = MeshFactory::Plane(1, 1, 3);
  const MeshPtr quad = MeshFactory::Quad();
  for (const Vector3& n : plane->Normals()) EXPECT_EQ(n, Vector3::Up());
  // Facing back along z, the quad is seen by a camera that looks along +z.
  for (const Vector3& n : quad->Normals()) EXPECT_EQ(n, -Vector3::Forward());
}

TEST(MeshFactory, TooFewSegmentsAreRaisedToTheLeastThatMakesTheShape) {
  testing::internal::CaptureStderr();
  MeshPtr cone = MeshFactory::Cone(0.5f, 1, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  // One segment is raised to three: three side triangles and three for the base.
  EXPECT_EQ(cone->Indices().size(), 6u * 3u);
  EXPECT_NE(err.find("Cone"), std::string::npos);
}

struct BrokenCase {
  const char* name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<uint32_t> indices;
};

TEST(Mesh, BrokenDataIsReportedByNameAndDrawsNothing) {
  const std::vector<Vector3> three = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // Each case breaks one rule: a normal for every vertex, indices in threes, and indices below the
  // vertex count, here 3.
  const BrokenCase cases[] = {
      {"normals missing", three, {{0, 0, -1}}, {0, 1, 2}},
      {"part of a triangle", three, three, {0, 1}},
      {"index past the end", three, three, {0, 1, 3}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // Bad data does not stop construction: the mesh comes out empty, and its name in the message
    // is how to find it.
    Mesh mesh(c.name, c.positions, c.normals, c.indices);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_NE(err.find(c.name), std::string::npos);
  }
}

}  // namespace
