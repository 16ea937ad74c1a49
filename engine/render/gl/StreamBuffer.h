// A GL buffer refilled every frame (vertices or instances). It grows to the largest upload and
// is then reused; each upload orphans the old storage so the driver need not wait for draws
// still reading it.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine::gl {

class StreamBuffer {
 public:
  explicit StreamBuffer(GLenum target = GL_ARRAY_BUFFER) : _target(target) {}
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  void Create();
  // Binds the buffer and fills it with `bytes` bytes.
  void Upload(const void* data, std::size_t bytes);
  GLuint Id() const { return _buffer; }
  std::size_t Capacity() const { return _capacity; }

 private:
  GLenum _target;
  GLuint _buffer = 0;
  std::size_t _capacity = 0;
};

}  // namespace engine::gl
