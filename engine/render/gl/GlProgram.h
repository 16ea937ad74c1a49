// engine::gl::GlProgram: one linked GLSL ES 3.00 program (vertex + fragment shader).
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <utility>
#include <vector>

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with "<name> vertex shader: <driver's log>" (or fragment, or link)
  // in *error. Attribute locations come from the sources' layout qualifiers.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);

  GLuint Id() const { return _program; }
  // -1 when the program has no such active uniform (the driver may drop unused ones). Looked up
  // from GL once per name, then remembered (a GL query each frame is slow on WebGL).
  GLint Uniform(const char* name) const;
  void Use() const { glUseProgram(_program); }

 private:
  GLuint _program = 0;
  mutable std::vector<std::pair<std::string, GLint>> _uniforms;
};

}  // namespace engine::gl
