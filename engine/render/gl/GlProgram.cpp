/*
 * Builds a GL program from two shader sources and remembers its uniform locations. Build compiles
 * both stages, links them and swaps the result in only after the link has succeeded, so a failed
 * rebuild leaves the earlier program and its cached locations in use. The GL context must be
 * current for these calls, and for the destructor when a program is held.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/app/MemoryStats.h"

namespace engine::gl {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null, so 1 means an empty log.
  if (length <= 1) return "(the driver gave no log)";
  std::vector<char> log(static_cast<std::size_t>(length));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return std::string(log.data());
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return "(the driver gave no log)";
  std::vector<char> log(static_cast<std::size_t>(length));
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return std::string(log.data());
}

// Returns 0 on failure, with the reason in *error if one was passed; on success the caller owns
// the shader and must delete it.
GLuint Compile(GLenum stage, const char* source, const std::string& label, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    if (error) *error = label + ": the driver could not create a shader";
    return 0;
  }
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log is read before the delete, which takes it away with the shader.
    if (error) *error = label + " does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
  const std::string label(name);
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, label + " vertex shader", error);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, label + " fragment shader", error);
  if (!fragment) {
    // The vertex shader is not attached to a program yet, so it would leak if it were not deleted
    // here.
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);  // flagged; freed with the program
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = label + " program does not link: " + ProgramLog(program);
    glDeleteProgram(program);
    return false;
  }
  if (_program) glDeleteProgram(_program);
  _program = program;
  // Locations belong to one linked program; the new one may place the same names elsewhere.
  _uniforms.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) const {
  for (const auto& [known, location] : _uniforms)
    if (known == name) return location;
  const GLint location = glGetUniformLocation(_program, name);
  memory::OurCodeScope ours;  // the callers hold GL's scope; the cache is ours
  // A result of -1 is stored too, so a uniform the driver dropped is not queried again.
  _uniforms.emplace_back(name, location);
  return location;
}

}  // namespace engine::gl
