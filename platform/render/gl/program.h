#pragma once
// A linked GLSL program; release() it while its context is current (the
// destructor does not touch GL, since the context may be gone by then). Sources are written in the subset shared by GLSL
// 3.30 core and GLSL ES 3.00; the version line is added here.
#include <string>

#include "platform/render/gl/gl.h"

namespace eng::gl {

class Program {
 public:
  Program() = default;
  ~Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with the compiler's message in error.
  bool build(const char* name, const std::string& vertex, const std::string& fragment, std::string& error);
  // build() in two halves. begin() hands the driver the sources and asks
  // nothing back, so a browser's GPU process compiles them while the game
  // goes on; finish() reads how that went (false with the message, the
  // program released), waiting only for what is not done yet.
  void begin(const std::string& vertex, const std::string& fragment);
  bool finish(const char* name, std::string& error);
  bool begun() const { return vertex_ != 0; }
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }
  // Deletes the program; needs the context it was made in to be current.
  void release();

 private:
  GLuint id_ = 0;
  GLuint vertex_ = 0, fragment_ = 0;  // between begin() and finish()
};

}  // namespace eng::gl
