#pragma once
// The off-screen targets of the motion blur: the scene drawn into a texture
// (through a multisampled buffer when the window has one) and the trail, the
// last blurred frame. The blurred streaks are drawn onto the trail with the
// blend stage keeping a share of what it held, so the trail becomes the new
// blurred frame without a second texture or a copy; it is then shown in the
// window. Made on the first blurred frame, remade on resize.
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
  // Binds the trail as where the blurred frame goes, the scene texture on
  // unit 0, and blends so that the trail keeps `trailShare` (0..1) of its
  // last frame, once there is one.
  void beginBlur(float trailShare);
  // The trail now holds the blurred frame; the blend is off again.
  void endBlur();
  // A plain desktop window takes the blurred frame as a blit; a
  // multisampled window cannot be blitted into, and a browser's canvas may
  // be multisampled, so those draw it (Renderer::showBlurResult).
  bool blitsToWindow() const {
#ifdef DRAGRACE_GLES
    return false;
#else
    return samples_ == 0;
#endif
  }
  void blitToWindow();
  GLuint resultTexture() const { return trailTex_; }
  bool hasTrail() const { return hasTrail_; }
  void forgetTrail() { hasTrail_ = false; }
  // Frees the targets (11 MB at 1280x720); the next blurred frame makes them.
  void release();

 private:
  static GLuint colorTexture(glm::ivec2 size);

  glm::ivec2 size_{0};
  int samples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
  GLuint trailFbo_ = 0, trailTex_ = 0;
  bool hasTrail_ = false;
};

}  // namespace eng::gl
