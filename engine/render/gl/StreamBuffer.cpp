#include "engine/render/gl/StreamBuffer.h"

namespace engine::gl {

namespace {
constexpr std::size_t MIN_CAPACITY = 16 * 1024;
}

StreamBuffer::~StreamBuffer() {
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

void StreamBuffer::Create() {
  if (!_buffer) glGenBuffers(1, &_buffer);
}

void StreamBuffer::Upload(const void* data, std::size_t bytes) {
  glBindBuffer(_target, _buffer);
  if (bytes > _capacity) {
    std::size_t capacity = _capacity ? _capacity : MIN_CAPACITY;
    while (capacity < bytes) capacity *= 2;
    _capacity = capacity;
    glBufferData(_target, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  }
  // Written in place rather than orphaned each frame: some drivers (Mesa's llvmpipe with an
  // offscreen surface among them) keep every orphaned store until the frame is finished, and a
  // run that never waits for the display would pile them up.
  if (bytes > 0) glBufferSubData(_target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::gl
