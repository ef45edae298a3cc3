#pragma once
// The off-screen targets of the motion blur: the scene drawn into a texture
// (through a multisampled buffer when the window has one) and the trail, the
// last blurred frame. A plain window gets the blurred frame straight and
// copies it into the one trail texture; a multisampled window (whose pixels
// cannot be copied from, and any GLES one) has two trail textures used in turn, one holding
// the last blurred frame while the other receives the new one. Made on the
// first blurred frame, remade on resize.
#include "platform/render/gl/gl.h"
#include <glm/vec2.hpp>

namespace eng::gl {

class BlurTargets {
 public:
  BlurTargets() = default;
  ~BlurTargets();
  BlurTargets(const BlurTargets&) = delete;
  BlurTargets& operator=(const BlurTargets&) = delete;

  void ensure(glm::ivec2 size, int samples);
  void bindScene();      // draw the 3D pass after this
  void resolveScene();   // multisampled scene into its texture
  // Binds where the blurred frame goes (the window, or the next trail
  // target), the scene texture on unit 0 and the previous trail on unit 1.
  void beginBlur();
  // Keeps the blurred frame as the trail (copied from the window).
  void endBlur();
  // The blurred frame is already in the window: no copy to show it. (GLES
  // copies only into a format the window has, and its may lack alpha.)
  bool blursIntoWindow() const {
#ifdef DRAGRACE_GLES
    return false;
#else
    return samples_ == 0;
#endif
  }
  GLuint resultTexture() const { return trailTex_[current_]; }
  bool hasTrail() const { return hasTrail_; }
  void forgetTrail() { hasTrail_ = false; }

 private:
  void release();
  static GLuint colorTexture(glm::ivec2 size);

  glm::ivec2 size_{0};
  int samples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
  GLuint trailFbo_[2] = {0, 0}, trailTex_[2] = {0, 0};
  int current_ = 0;
  bool hasTrail_ = false;
};

}  // namespace eng::gl
