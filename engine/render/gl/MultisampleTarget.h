// engine::gl::MultisampleTarget: a multisampled framebuffer (colour and depth renderbuffers) the
// frame is drawn into, then resolved into the default framebuffer. For surfaces that have no
// multisampling of their own (an offscreen context); a window asks its surface for samples
// instead. Sized to the frame; remade when the frame's size changes.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds the target for drawing, made for this size with up to `samples` samples (the driver's
  // limit applies). False, with the reason, when the driver cannot make one: draw to the
  // default framebuffer then.
  bool Begin(int width, int height, int samples, std::string* error);
  // Resolves what was drawn into the default framebuffer and binds that again.
  void Resolve();
  // Binds the default framebuffer again without resolving.
  void End();
  int Samples() const { return _samples; }

 private:
  // Makes the framebuffers for this size: GL_FRAMEBUFFER_COMPLETE, GL_NONE when the driver has
  // no multisampling, or the incomplete framebuffer's status.
  GLenum Make(int width, int height, int samples);
  void Release();

  GLuint _framebuffer = 0;
  GLuint _color = 0;
  GLuint _depth = 0;
  GLuint _resolved = 0;  // single-sampled, RGBA8
  GLuint _resolvedColor = 0;
  GLuint _surface = 0;  // the framebuffer bound when the frame began
  int _width = 0, _height = 0, _samples = 0;
};

}  // namespace engine::gl
