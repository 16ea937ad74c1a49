// engine::gl::MeshCache: each mesh's vertex and index buffers, uploaded the first time the mesh
// is drawn and kept while the mesh lives. Meshes never change once made, so the address is the
// key; a weak reference tells whether that address still holds the same mesh (a freed mesh's
// address may be reused by a new one, which then gets its own upload). Entries of meshes that
// are gone are freed by Sweep().
#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::gl {

class MeshCache {
 public:
  struct Entry {
    const Mesh* mesh = nullptr;
    std::weak_ptr<const Mesh> owner;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
  };

  MeshCache() { _entries.reserve(64); }
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh's buffers, uploading them if this mesh has none yet. Null for an empty mesh.
  const Entry* Get(const MeshPtr& mesh);
  // Frees the buffers of meshes that no longer exist.
  void Sweep();
  std::size_t Size() const { return _entries.size(); }
  // Uploads done so far (tests: a mesh drawn twice is uploaded once).
  std::size_t UploadCount() const { return _uploads; }

 private:
  static void Free(Entry& entry);
  void Upload(Entry& entry, const Mesh& mesh);

  std::vector<Entry> _entries;
  std::vector<float> _scratch;
  std::size_t _uploads = 0;
};

}  // namespace engine::gl
