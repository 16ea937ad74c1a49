/*
 * Takes over the vertex and index data, checks it once, and either empties a broken mesh or
 * measures its bounds.
 */
#include "engine/render/Mesh.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Mesh::Mesh(std::string name, std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<uint32_t> indices)
    : _name(std::move(name)), _positions(std::move(positions)), _normals(std::move(normals)), _indices(std::move(indices)) {
  std::string fault;
  if (_normals.size() != _positions.size())
    fault = std::to_string(_normals.size()) + " normals for " + std::to_string(_positions.size()) + " positions";
  else if (_indices.size() % 3 != 0)
    fault = std::to_string(_indices.size()) + " indices, not whole triangles";
  else
    for (uint32_t i : _indices)
      if (i >= _positions.size()) {
        fault = "index " + std::to_string(i) + " past its " + std::to_string(_positions.size()) + " positions";
        break;
      }
  // All three arrays are emptied together, so their sizes still agree and IsEmpty() is true.
  if (!fault.empty()) {
    LogError("mesh \"" + _name + "\" is broken (" + fault + "); it will draw nothing");
    _positions.clear();
    _normals.clear();
    _indices.clear();
  }
  if (_positions.empty()) return;
  // Starts as a zero-size box at the first position, so the origin is not drawn in: x from 2 to 4
  // gives 2 to 4, not 0 to 4.
  _bounds = BoundingBox(_positions.front(), Vector3::Zero());
  for (const Vector3& p : _positions) _bounds.Encapsulate(p);
}

}  // namespace engine
