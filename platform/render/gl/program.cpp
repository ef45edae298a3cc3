#include "platform/render/gl/program.h"

#include <vector>

namespace eng::gl {

namespace {

#ifdef DRAGRACE_GLES
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

GLuint compile(GLenum kind, const std::string& body, std::string& error) {
  const std::string text = std::string(kHeader) + body;
  const char* src = text.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

void Program::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

bool Program::build(const char* name, const std::string& vertex, const std::string& fragment, std::string& error) {
  release();
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = std::string(name) + " " + error;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string(name) + " link: " + log.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace eng::gl
