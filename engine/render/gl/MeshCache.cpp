/*
 * Turns each mesh into a vertex array with an interleaved vertex buffer and an index buffer, and
 * hands out the entry holding their names. Get searches the entries by address and trusts a match
 * only while its weak reference is alive; a stale match is freed and filled again in place. Sweep
 * frees the stale entries that no such match has reclaimed. Uploading and freeing call GL, so the
 * context must be current then, and at destruction too.
 */
#include "engine/render/gl/MeshCache.h"

#include <algorithm>

#include "engine/app/MemoryStats.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

MeshCache::~MeshCache() {
  for (Entry& e : _entries) Free(e);
}

void MeshCache::Free(Entry& entry) {
  if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
  entry = Entry{};
}

// The result points into _entries: a later Get that adds an entry, or a Sweep, can invalidate it.
const MeshCache::Entry* MeshCache::Get(const MeshPtr& mesh) {
  if (!mesh || mesh->IsEmpty()) return nullptr;
  for (Entry& e : _entries) {
    if (e.mesh != mesh.get()) continue;
    if (!e.owner.expired()) return &e;  // alive, so the same mesh
    // The old mesh at this address is gone: this is a new one.
    Free(e);
    e.mesh = mesh.get();
    e.owner = mesh;
    Upload(e, *mesh);
    return &e;
  }
  Entry& e = [this]() -> Entry& {
    memory::OurCodeScope ours;  // called inside GL's scope; the entry is ours
    return _entries.emplace_back();
  }();
  e.mesh = mesh.get();
  e.owner = mesh;
  Upload(e, *mesh);
  return &e;
}

void MeshCache::Upload(Entry& entry, const Mesh& mesh) {
  ++_uploads;
  const auto& positions = mesh.Positions();
  const auto& normals = mesh.Normals();
  {
    memory::OurCodeScope ours;  // the interleaved copy is ours, the buffers below the driver's
    _scratch.clear();
    _scratch.reserve(positions.size() * 6);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      // Normals are read by the position's index, so there must be one for each position.
      const Vector3 p = positions[i], n = normals[i];
      _scratch.insert(_scratch.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }
  glGenVertexArrays(1, &entry.vertexArray);
  glBindVertexArray(entry.vertexArray);
  glGenBuffers(1, &entry.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = 6 * sizeof(float);
  glEnableVertexAttribArray(shaders::MESH_POSITION);
  glVertexAttribPointer(shaders::MESH_POSITION, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(shaders::MESH_NORMAL);
  glVertexAttribPointer(shaders::MESH_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &entry.indexBuffer);
  // The vertex array records this binding, so it must still be bound here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  const auto& indices = mesh.Indices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  entry.indexCount = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
}

void MeshCache::Sweep() {
  for (Entry& e : _entries)
    if (e.owner.expired()) Free(e);
  // Free left these with a null mesh; erasing alone would not delete their GL objects.
  std::erase_if(_entries, [](const Entry& e) { return e.mesh == nullptr; });
}

}  // namespace engine::gl
