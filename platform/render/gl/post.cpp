/*
 * Owns the motion blur's off-screen framebuffers and moves each frame through them. The order is
 * ensure(), bindScene(), the 3D drawing, resolveScene(), beginBlur(), the blur drawing, endBlur(),
 * then showing the trail. With samples the scene goes into multisampled renderbuffers and is
 * resolved into the scene texture; without, it is drawn into that texture directly. hasTrail_
 * carries over between frames and decides whether the blur blends with the last result.
 */
#include "platform/render/gl/post.h"

namespace eng::gl {

BlurTargets::~BlurTargets() { release(); }

// The glDelete calls ignore zero names, so this also works when the targets, or just the
// multisampled ones, were never made.
void BlurTargets::release() {
  const GLuint fbos[] = {msaaFbo_, sceneFbo_, trailFbo_};
  glDeleteFramebuffers(3, fbos);
  const GLuint rbs[] = {msaaColor_, msaaDepth_, sceneDepth_};
  glDeleteRenderbuffers(3, rbs);
  const GLuint texs[] = {sceneTex_, trailTex_};
  glDeleteTextures(2, texs);
  msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
  trailFbo_ = trailTex_ = 0;
  size_ = glm::ivec2(0);
  hasTrail_ = false;
}

GLuint BlurTargets::colorTexture(glm::ivec2 size) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmap levels; with only level 0 the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void BlurTargets::ensure(glm::ivec2 size, int samples) {
  // sceneFbo_ is tested too because a released object has size 0, which a 0 by 0 request would
  // match. A change of size or samples remakes everything and drops the trail.
  if (size == size_ && samples == samples_ && sceneFbo_) return;
  release();
  size_ = size;
  samples_ = samples;
  if (samples > 0) {
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  }
  sceneTex_ = colorTexture(size);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
  // With multisampling the depth test uses msaaDepth_ and only colour is resolved, so the scene
  // framebuffer needs depth of its own only here.
  if (samples == 0) {
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  }
  trailTex_ = colorTexture(size);
  glGenFramebuffers(1, &trailFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, trailFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, trailTex_, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BlurTargets::bindScene() { glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaaFbo_ : sceneFbo_); }

void BlurTargets::resolveScene() {
  if (samples_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
  // The rectangles are equal because a multisample resolve cannot scale.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void BlurTargets::beginBlur(float trailShare) {
  glBindFramebuffer(GL_FRAMEBUFFER, trailFbo_);
  glViewport(0, 0, size_.x, size_.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex_);
  if (hasTrail_ && trailShare > 0.0f) {
    // new = streaks * (1 - share) + trail * share, in the blend stage: it
    // reads the trail where it is written, for less than a texture read.
    glEnable(GL_BLEND);
    // At a share of 0.6, a streak of 1.0 over a trail of 0.5 gives 1.0 * 0.4 + 0.5 * 0.6 = 0.7.
    glBlendColor(0.0f, 0.0f, 0.0f, trailShare);
    glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
  } else {
    // A newly made trail texture has undefined contents, so the first blurred frame overwrites it.
    glDisable(GL_BLEND);
  }
}

void BlurTargets::endBlur() {
  glDisable(GL_BLEND);
  hasTrail_ = true;
}

void BlurTargets::blitToWindow() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, trailFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng::gl
