// A triangle mesh built in code: positions, normals (one per position) and triangle indices.
// Meshes do not change once made and are shared between renderers by shared pointer, so a
// renderer may upload one once and keep it by address.
//
// Winding: a triangle (a, b, c) is clockwise when seen from its front, which in this left-handed
// world means Cross(b - a, c - a) points out of the front face (GL: glFrontFace(GL_CW)).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh {
 public:
  // Checks the data: a mesh whose normals do not match its positions, whose index count is not a
  // multiple of 3 or whose indices point past the positions is reported by name and left empty.
  Mesh(std::string name, std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<uint32_t> indices);

  const std::string& Name() const { return _name; }
  const std::vector<Vector3>& Positions() const { return _positions; }
  const std::vector<Vector3>& Normals() const { return _normals; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  std::size_t VertexCount() const { return _positions.size(); }
  std::size_t TriangleCount() const { return _indices.size() / 3; }
  bool IsEmpty() const { return _indices.empty(); }
  // The box around every position, in the mesh's own space.
  const BoundingBox& LocalBounds() const { return _bounds; }

 private:
  std::string _name;
  std::vector<Vector3> _positions;
  std::vector<Vector3> _normals;
  std::vector<uint32_t> _indices;
  BoundingBox _bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
