/*
 * Lets a frame be drawn with several samples per pixel and then brought to the surface in two
 * blits. Begin makes the framebuffers when there are none or the size differs, remembers the
 * framebuffer bound at that moment as the surface, and binds the multisampled one. After drawing,
 * either Resolve copies the picture to the surface or End goes back to it without copying. The
 * surface must therefore be bound when Begin is called.
 */
#include "engine/render/gl/MultisampleTarget.h"

#include <algorithm>

#include "engine/app/MemoryStats.h"

namespace engine::gl {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  if (_resolved) glDeleteFramebuffers(1, &_resolved);
  if (_resolvedColor) glDeleteRenderbuffers(1, &_resolvedColor);
  if (_color) glDeleteRenderbuffers(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  // The zeroed name makes the next Begin build the target again.
  _framebuffer = _color = _depth = _resolved = _resolvedColor = 0;
  _width = _height = _samples = 0;
}

bool MultisampleTarget::Begin(int width, int height, int samples, std::string* error) {
  if (!_framebuffer || width != _width || height != _height) {
    switch (const GLenum status = Make(width, height, samples)) {
      case GL_FRAMEBUFFER_COMPLETE: break;
      case GL_NONE:
        if (error) *error = "the GL driver offers no multisampling";
        return false;
      default:
        if (error) *error = "the GL driver cannot make a multisampled framebuffer (status " + std::to_string(status) + ")";
        return false;
    }
  }
  memory::DriverCallScope driver;
  // The surface's own framebuffer is not always 0 (a platform may draw through one of its own).
  GLint surface = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &surface);
  _surface = static_cast<GLuint>(surface);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  return true;
}

GLenum MultisampleTarget::Make(int width, int height, int samples) {
  memory::DriverCallScope driver;
  Release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 where the driver allows 4 gives 4; a request for 0 or 1 ends as GL_NONE, with the
  // old target already released.
  const int count = std::min(samples, static_cast<int>(most));
  if (count < 2) return GL_NONE;
  glGenFramebuffers(1, &_framebuffer);
  glGenRenderbuffers(1, &_color);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, width, height);
  GLint before = 0;
  // Begin reads the binding after Make to learn the surface, so Make has to put it back.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // A multisampled framebuffer resolves only into one of the same format, which the
  // surface's may not be: resolve into a plain RGBA8 one, then copy that to the surface.
  glGenFramebuffers(1, &_resolved);
  glGenRenderbuffers(1, &_resolvedColor);
  glBindRenderbuffer(GL_RENDERBUFFER, _resolvedColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolvedColor);
  // Keeps the first failure: the second check must not overwrite it with a success.
  if (status == GL_FRAMEBUFFER_COMPLETE) status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    // A failed status query returns 0, the same value as GL_NONE, which Begin would report as
    // missing multisampling; it is turned into another status.
    return status == GL_NONE ? GL_FRAMEBUFFER_UNSUPPORTED : status;
  }
  _width = width;
  _height = height;
  _samples = count;
  return GL_FRAMEBUFFER_COMPLETE;
}

void MultisampleTarget::Resolve() {
  // Mesa's blits make and free their own sampling state on every call.
  memory::DriverCallScope driver;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
  // GL ES resolves samples only between equal rectangles, so the source and target areas are the
  // same.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _surface);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, _surface);
}

void MultisampleTarget::End() {
  memory::DriverCallScope driver;
  glBindFramebuffer(GL_FRAMEBUFFER, _surface);
}

}  // namespace engine::gl
