#include "platform/render/gl/program.h"

#include <vector>

namespace eng::gl {

namespace {

#ifdef DRAGRACE_GLES
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

GLuint compile(GLenum kind, const std::string& body) {
  const std::string text = std::string(kHeader) + body;
  const char* src = text.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// The shader's compile result; false with its log in error.
bool compiled(GLuint s, GLenum kind, std::string& error) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  glGetShaderInfoLog(s, len, nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  return false;
}

}  // namespace

void Program::release() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (id_) glDeleteProgram(id_);
  id_ = vertex_ = fragment_ = 0;
}

void Program::begin(const std::string& vertex, const std::string& fragment) {
  release();
  vertex_ = compile(GL_VERTEX_SHADER, vertex);
  fragment_ = compile(GL_FRAGMENT_SHADER, fragment);
  id_ = glCreateProgram();
  glAttachShader(id_, vertex_);
  glAttachShader(id_, fragment_);
  glLinkProgram(id_);
}

bool Program::finish(const char* name, std::string& error) {
  if (!begun()) return id_ != 0;
  const bool shadersOk = compiled(vertex_, GL_VERTEX_SHADER, error) && compiled(fragment_, GL_FRAGMENT_SHADER, error);
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (!shadersOk) {
    error = std::string(name) + " " + error;
    release();
    return false;
  }
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string(name) + " link: " + log.data();
    release();
    return false;
  }
  return true;
}

bool Program::build(const char* name, const std::string& vertex, const std::string& fragment, std::string& error) {
  begin(vertex, fragment);
  return finish(name, error);
}

}  // namespace eng::gl
