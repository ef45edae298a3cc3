#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdlib>  // defines __GLIBC__ on glibc
#include <array>
#include <cmath>
#include <typeinfo>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/gl/gl.h"
#include "platform/render/gl/software_renderer.h"
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl/compiler_pages.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/mesh_programs.h"
#include "platform/render/gl/occlusion.h"
#include "platform/render/gl/post.h"
#include "platform/render/gl/program.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/sprite_batch.h"
#include "platform/render/haze.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/png.h"
#include "platform/render/sprite_set.h"
#include "platform/render/window.h"

namespace eng {

namespace {

// Below this the blur is invisible, so the frame takes the direct path.
constexpr float kBlurThreshold = 0.002f;

// The blur's taps by what draws: a CPU rasteriser pays for every tap of every
// pixel, so it takes half (the per-pixel jitter keeps four from banding), each
// the nearest texel; a GPU takes eight, filtered.
std::string blurTaps() { return gl::softwareRenderer() ? "#define BLUR_TAPS 4\n#define NEAREST_TAPS\n" : ""; }
// Of the blur's amount, the share of the last blurred frame each new one
// keeps: its trail.
constexpr float kTrailShare = 0.6f;
// A material this opaque or more is drawn with the opaque meshes.
constexpr float kOpaqueAlpha = 0.999f;
// Blob shadows float this far above the ground so they never fight with it.
constexpr float kShadowLift = 0.025f;
// Turned-away faces between two runs drawn are drawn with them when there are
// at most this many indices of them: a call costs more than these.
constexpr uint32_t kFacingGap = 3 * 128;
// GPU copies of vanished meshes and textures are freed this often (frames).
constexpr long kSweepInterval = 240;

// Materials that set the same uniforms (their features pick the program).
bool sameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.vertexColors == b.vertexColors && a.emissive == b.emissive &&
         a.specular == b.specular && a.gloss == b.gloss && a.reflectivity == b.reflectivity && a.grain == b.grain;
}

struct DrawItem {
  const gl::GpuMesh* mesh;
  glm::mat4 model;
  const MeshRenderer* renderer;  // its material, and what of it lies covered
  float distance;  // from the camera, for sorting
  WorldBox box;
  const Material& material() const { return renderer->material; }
};

struct Sun {
  glm::vec3 dir;  // toward the sun
  glm::vec3 color;
};

// The scene's light, else a default high in the sky behind the camera.
Sun sunOf(const Light* light) {
  if (!light) return Sun{glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f)), glm::vec3(1.0f)};
  return Sun{-glm::normalize(light->transform().forward()), light->color * light->intensity};
}

// What leaves a fogged mesh out past the fog's end (see haze.h).
struct HazeCut {
  bool on = false;
  float fogEnd = 0.0f;
  glm::vec3 eye{0.0f};
  Sun sun{};
  bool hides(const Material& m, const WorldBox& box) const {
    return on && m.fog && lostInHaze(box, eye, fogEnd, sun.dir, sun.color);
  }
};

struct ShadowVertex {
  glm::vec3 position;
  glm::vec3 uvAlpha;
};

// What every mesh program is given once a frame: the camera, the sun, the sky.
struct SceneLook {
  glm::mat4 viewProj{1.0f};
  glm::vec3 eye{0.0f}, sunDir{0.0f}, sunColor{0.0f}, ambientSky{0.0f}, ambientGround{0.0f};
  glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, skyGround{0.0f};
  glm::vec2 fog{0.0f};
  // +1 when a triangle (a, b, c) is front-facing with (b - a) x (c - a)
  // toward the eye, -1 when away: the sign of the projection's determinant
  // (rows x, y, w), front faces winding clockwise on the screen.
  float handedness = 1.0f;
};

float handednessOf(const glm::mat4& vp) {
  const glm::mat3 l(vp[0][0], vp[0][1], vp[0][3], vp[1][0], vp[1][1], vp[1][3], vp[2][0], vp[2][1], vp[2][3]);
  return glm::determinant(l) > 0.0f ? 1.0f : -1.0f;
}

struct SkyUniforms {
  GLint skyTop, skyHorizon, skyGround, sunDir, sunColor;
};

SkyUniforms skyUniforms(const gl::Program& p) {
  return SkyUniforms{p.uniform("uSkyTop"), p.uniform("uSkyHorizon"), p.uniform("uSkyGround"), p.uniform("uSunDir"),
                     p.uniform("uSunColor")};
}

void setVec3(GLint at, const glm::vec3& v) { glUniform3f(at, v.x, v.y, v.z); }

}  // namespace

struct Renderer::Impl {
  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() { releaseGl(); }

  Engine& engine;
  Window* window = nullptr;
  bool glReady = false;          // the 2D program and the buffers: enough for overlays
  bool sceneProgramsReady = false;  // the scene's programs too
  bool glFailed = false;

  gl::MeshPrograms meshPrograms;
  gl::Program skyProgram, shadowProgram, uiProgram, blurProgram, copyProgram;
  SceneLook look;
  long sceneCount = 0;  // drawScene calls: a mesh program given this frame's look has the same count
  SkyUniforms skyU{};
  GLint skyInvViewProj = -1, skyCameraPos = -1;
  GLint shadowViewProj = -1, shadowCameraPos = -1, shadowFog = -1;
  GLint uiScreen = -1, uiTexture = -1;
  GLint blurScene = -1, blurAmount = -1;
  std::unique_ptr<gl::MeshCache> meshes;
  std::unique_ptr<gl::TextureCache> textures;
  std::unique_ptr<gl::BlurTargets> blurTargets;
  gl::CompilerPages compilerPages;
  gl::SpriteBatch sprites;
  GLuint emptyVao = 0, shadowVao = 0, shadowVbo = 0, shadowIbo = 0, uiVao = 0, uiVbo = 0, uiIbo = 0;
  int windowSamples = 0;
  bool softwareGl = false;  // Mesa's CPU rasteriser draws

  Draw2D draw2d;
  struct OverlaySlot {
    int id;
    int order;
    Overlay fn;
  };
  std::vector<OverlaySlot> overlays;
  int nextOverlayId = 1;

  Ref<Camera> camera;
  Frustum frustum{glm::mat4(1.0f)};  // the main camera's, this frame
  Sun sun{};                         // of the scene's light, this frame
  HazeCut haze;
  // Far meshes hidden behind nearer ones last frame (CPU rasteriser only).
  gl::Occlusion occlusion;
  bool occlusionOn = false;
  std::vector<gl::Occlusion::Question> questions;
  Stats stats;
  bool frameOpen = false;       // render() ran, endOfFrame() not yet
  bool framePresented = false;  // a whole frame has been shown
  bool lastBlurred = false;
  bool blurPrepared = false;  // prepareMotionBlur has run for this context
  bool copyFailed = false;    // the copy's program would not build (logged once)
  bool drawLater = false;     // this frame built a scene behind a loading screen
  bool sweepDue = false;      // a scene was loaded: the last one's copies can go
  glm::ivec2 frameSize{0};

  // Per-frame scene lists, kept to reuse their memory.
  std::vector<DrawItem> opaque, transparent;
  std::vector<ShadowVertex> shadowVerts;
  std::vector<uint32_t> shadowIndices;
  const Light* light = nullptr;
  std::vector<const BlobShadow*> blobs;

  bool ensureGl();
  bool ensureScenePrograms();
  void releaseGl();
  Camera* findMainCamera();
  void collect(const Object& o, const glm::vec3& eye);
  void gatherScene(Camera* cam, float aspect);
  void leaveOutUnseen(const Camera& cam, const glm::vec3& eye);
  void drawScene(Camera* cam, glm::ivec2 size, bool askOcclusion = false);
  void drawItems(const std::vector<DrawItem>& items);
  void useMeshProgram(gl::MeshProgram& p);
  void drawFacing(const DrawItem& it, bool culling);
  void drawShadows();
  void drawSky(Camera& cam, float aspect);
  void draw2dList();
  void composeFrame(Camera* cam, glm::ivec2 size, float blur);
  void showBlurResult(glm::ivec2 size);
  bool useCopyProgram();
  uint32_t sceneFeatureSets();
};

// What the 2D overlays draw with (a loading frame needs no more): the 2D
// program, the meshes' and pictures' caches, the buffers.
bool Renderer::Impl::ensureGl() {
  if (glReady) return true;
  if (glFailed || !window) return false;
  std::string error;
  namespace s = gl::shaders;
  if (!uiProgram.build("2d", s::k2dVertex, s::k2dFragment, error)) {
    Log::error("Renderer: " + error);
    glFailed = true;
    return false;
  }
  uiScreen = uiProgram.uniform("uScreen");
  uiTexture = uiProgram.uniform("uTexture");

  meshes = std::make_unique<gl::MeshCache>();
  textures = std::make_unique<gl::TextureCache>();
  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &shadowVao);
  glGenBuffers(1, &shadowVbo);
  glGenBuffers(1, &shadowIbo);
  glBindVertexArray(shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                        reinterpret_cast<void*>(offsetof(ShadowVertex, uvAlpha)));

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  using V = Draw2D::Vertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, rgba)));
  glBindVertexArray(0);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &windowSamples);
  softwareGl = gl::softwareRenderer();
  blurTargets = std::make_unique<gl::BlurTargets>();
  glReady = true;
  return true;
}

// What a scene draws with, built the first time one is drawn or when the
// window's loading steps ask (prepareShaders): the loading frame shows
// before the driver has compiled them. A program the driver refuses stops
// all drawing, as one of the 2D program does.
bool Renderer::Impl::ensureScenePrograms() {
  if (sceneProgramsReady) return true;
  if (!ensureGl()) return false;
  std::string error;
  namespace s = gl::shaders;
  const std::string sky = s::kSkyFunctions;
  // The usual mesh program up front, so that a shader the driver refuses
  // shows at once; the other feature sets follow as materials need them.
  if (!meshPrograms.get(gl::kMeshLit | gl::kMeshFog)) {
    releaseGl();
    glFailed = true;
    return false;
  }
  if (!skyProgram.build("sky", s::kSkyVertex, sky + s::kSkyFragment, error) ||
      !shadowProgram.build("shadow", s::kShadowVertex, s::kShadowFragment, error) ||
      !blurProgram.build("blur", s::kBlurVertex, blurTaps() + s::kBlurFragment, error) || !sprites.build(error)) {
    Log::error("Renderer: " + error);
    releaseGl();
    glFailed = true;
    return false;
  }
  skyU = skyUniforms(skyProgram);
  skyInvViewProj = skyProgram.uniform("uInvViewProj");
  skyCameraPos = skyProgram.uniform("uCameraPos");
  shadowViewProj = shadowProgram.uniform("uViewProj");
  shadowCameraPos = shadowProgram.uniform("uCameraPos");
  shadowFog = shadowProgram.uniform("uFog");
  blurScene = blurProgram.uniform("uScene");
  blurAmount = blurProgram.uniform("uAmount");
  // A GPU draws a hidden mesh faster than it answers whether it is hidden.
  if (softwareGl) {
    occlusionOn = occlusion.build(error);
    if (!occlusionOn) Log::warning("Renderer: far meshes hidden behind near ones are drawn all the same: " + error);
  }
  sceneProgramsReady = true;
  return true;
}

void Renderer::Impl::releaseGl() {
  if (!glReady) return;
  // The window's context must still be current; the runner destroys the
  // renderer before the window.
  blurTargets.reset();
  occlusion.release();
  occlusionOn = false;
  meshes.reset();
  textures.reset();
  const GLuint vaos[] = {emptyVao, shadowVao, uiVao};
  glDeleteVertexArrays(3, vaos);
  const GLuint buffers[] = {shadowVbo, shadowIbo, uiVbo, uiIbo};
  glDeleteBuffers(4, buffers);
  for (gl::Program* p : {&skyProgram, &shadowProgram, &uiProgram, &blurProgram, &copyProgram}) p->release();
  meshPrograms.release();
  sprites.release();
  glReady = false;
  sceneProgramsReady = false;
  blurPrepared = false;
  copyFailed = false;
}

Camera* Renderer::Impl::findMainCamera() {
  if (Object* tagged = engine.findWithTag("MainCamera"))
    if (Camera* c = tagged->get<Camera>(); c && c->isActiveAndEnabled()) return c;
  // Else the first camera that is on, in hierarchy order.
  for (const auto& root : engine.allRoots()) {
    if (!root->activeSelf()) continue;
    for (Camera* c : root->getAllInChildren<Camera>())
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void Renderer::Impl::collect(const Object& o, const glm::vec3& eye) {
  const MeshRenderer* renderer = nullptr;
  for (const auto& b : o.behaviours()) {
    if (b->isDestroyed() || !b->isEnabled()) continue;
    const std::type_info& t = typeid(*b);
    if (t == typeid(MeshRenderer)) renderer = static_cast<const MeshRenderer*>(b.get());
    else if (t == typeid(BlobShadow)) blobs.push_back(static_cast<const BlobShadow*>(b.get()));
    else if (t == typeid(Light) && !light) light = static_cast<const Light*>(b.get());
    else if (t == typeid(SpriteSet)) sprites.add(*static_cast<const SpriteSet*>(b.get()), o.transform.localToWorld());
  }
  if (renderer) {
    const MeshFilter* filter = o.get<MeshFilter>();
    std::shared_ptr<const MeshData> mesh = filter ? filter->sharedMesh() : nullptr;
    if (const gl::GpuMesh* gpu = mesh ? meshes->get(mesh) : nullptr) {
      const glm::mat4 model = o.transform.localToWorld();
      const WorldBox box = worldBox(gpu->boundsMin, gpu->boundsMax, model);
      if (frustum.intersectsWorldBox(box.center, box.halfExtent)) {
        const Material& m = renderer->material;
        // Opaque things by the nearest point of their bounds: a merged
        // roadside stretch or a road section has its origin far from where it
        // lies, and of the overlapping flat surfaces the one on top comes
        // first. Blended things keep their origins' order, back to front.
        if (m.color.w < kOpaqueAlpha)
          transparent.push_back(DrawItem{gpu, model, renderer, glm::length(glm::vec3(model[3]) - eye), box});
        else
          opaque.push_back(DrawItem{gpu, model, renderer, box.distanceTo(eye), box});
      } else {
        ++stats.meshesCulled;
      }
    }
  }
  for (const auto& c : o.children())
    if (c->activeSelf() && !c->isDestroyed()) collect(*c, eye);
}

// Of the opaque meshes in view, those lost in the haze past the fog's end
// (only where the sky is drawn behind: blended things would show what lies
// behind them, so they stay) and, on a CPU rasteriser, far heavy ones hidden
// behind nearer ones last frame. Every far heavy one is asked about again.
void Renderer::Impl::leaveOutUnseen(const Camera& cam, const glm::vec3& eye) {
  haze = HazeCut{cam.clearToSky && cam.fogEnd > cam.fogStart, cam.fogEnd, eye, sun};
  questions.clear();
  const size_t inView = opaque.size();
  int occluded = 0;
  opaque.erase(std::remove_if(opaque.begin(), opaque.end(),
                              [&](const DrawItem& it) {
                                if (haze.hides(it.material(), it.box)) return true;
                                if (!occlusionOn || it.distance < gl::Occlusion::kFrom ||
                                    it.mesh->indexCount / 3 < gl::Occlusion::kHeavy)
                                  return false;
                                questions.push_back({it.renderer, it.box.center, it.box.halfExtent, it.distance});
                                const bool hidden = occlusion.hidden(questions.back());
                                occluded += hidden;
                                return hidden;
                              }),
               opaque.end());
  stats.meshesCulled += static_cast<int>(inView - opaque.size());
  stats.meshesOccluded = occluded;
}

void Renderer::Impl::gatherScene(Camera* cam, float aspect) {
  opaque.clear();
  transparent.clear();
  blobs.clear();
  sprites.clear();
  light = nullptr;
  stats.meshesCulled = 0;
  if (!cam) return;
  frustum = Frustum(cam->viewProjection(aspect));
  const glm::vec3 eye = cam->transform().position();
  for (const auto& root : engine.allRoots())
    if (root->activeSelf() && !root->isDestroyed()) collect(*root, eye);
  sun = sunOf(light);  // once the light is found; the shaders and the haze test share it
  leaveOutUnseen(*cam, eye);
  // Opaque near to far: hidden pixels then fail the depth test before any
  // shading, which matters more on a fill-bound phone (and a software
  // rasteriser) than rebinding buffers. Transparent: far to near.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  stats.meshesDrawn = static_cast<int>(opaque.size() + transparent.size());
}

void Renderer::Impl::useMeshProgram(gl::MeshProgram& p) {
  p.program.use();
  if (p.frame == sceneCount) return;
  p.frame = sceneCount;
  const gl::MeshUniforms& u = p.u;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &look.viewProj[0][0]);
  setVec3(u.cameraPos, look.eye);
  setVec3(u.lightColor, look.sunColor);
  setVec3(u.ambientSky, look.ambientSky);
  setVec3(u.ambientGround, look.ambientGround);
  glUniform2f(u.fog, look.fog.x, look.fog.y);
  setVec3(u.skyTop, look.skyTop);
  setVec3(u.skyHorizon, look.skyHorizon);
  setVec3(u.skyGround, look.skyGround);
  setVec3(u.sunDir, look.sunDir);
  setVec3(u.sunColor, look.sunColor);
}

// With back faces culled, only the part of each group of faces that can face
// the eye is drawn (runs that meet in one call); the rest would cost its
// vertex work and then be thrown away. Of a mesh cut into pieces, only the
// pieces in view are drawn.
void Renderer::Impl::drawFacing(const DrawItem& it, bool culling) {
  const gl::GpuMesh& mesh = *it.mesh;
  const glm::vec3 localEye = culling ? glm::vec3(glm::inverse(it.model) * glm::vec4(look.eye, 1.0f)) : glm::vec3(0.0f);
  uint32_t first = 0, count = 0;
  auto flush = [&] {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), mesh.indexType,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * mesh.indexSize));
    ++stats.drawCalls;
    stats.triangles += count / 3;
    count = 0;
  };
  auto add = [&](const FaceGroups::Run& r) {
    if (r.count == 0) return;
    if (count > 0 && r.first > first + count) {
      // A short gap of turned-away faces costs the driver less drawn (and
      // culled) than another call.
      if (r.first - (first + count) <= kFacingGap) count = r.first - first;
      else flush();
    }
    if (count == 0) first = r.first;
    count += r.count;
  };
  // The whole mesh passed the view and haze tests in gatherScene(); its
  // pieces, if more than one, are each tested (the haze's only if opaque),
  // and those wholly under another mesh are left out.
  const bool cut = mesh.pieces.size() > 1;
  const Material& m = it.material();
  const bool solid = m.color.w >= kOpaqueAlpha;
  const float coveredFrom = it.renderer->coveredFrom, coveredTo = it.renderer->coveredTo;
  const bool covered = coveredTo > coveredFrom;
  for (const MeshPiece& piece : mesh.pieces) {
    if (cut) {
      if (covered && piece.min.z >= coveredFrom && piece.max.z <= coveredTo) continue;
      const WorldBox box = worldBox(piece.min, piece.max, it.model);
      if (!frustum.intersectsWorldBox(box.center, box.halfExtent) || (solid && haze.hides(m, box))) continue;
    }
    if (culling) {
      for (const FaceGroups::Run& r : piece.faces.facing(localEye, look.handedness)) add(r);
    } else {
      for (int i = 0; i < FaceGroups::kGroups; ++i) add(piece.faces.group(i));
    }
  }
  flush();
}

void Renderer::Impl::drawItems(const std::vector<DrawItem>& items) {
  const gl::GpuMesh* boundMesh = nullptr;
  const Material* shown = nullptr;
  gl::MeshProgram* program = nullptr;
  unsigned features = ~0u;
  bool flipped = false;
  bool culling = true;
  const bool sceneFog = look.fog.y > 0.0f;
  for (const DrawItem& it : items) {
    const Material& m = it.material();
    if (const unsigned f = gl::meshFeatures(m, sceneFog); f != features) {
      features = f;
      program = meshPrograms.get(f);
      if (program) useMeshProgram(*program);
      shown = nullptr;  // the new program has its own material uniforms
    }
    if (!program) continue;
    if (it.mesh != boundMesh) {
      glBindVertexArray(it.mesh->vao);
      boundMesh = it.mesh;
    }
    const gl::MeshUniforms& u = program->u;
    if (!shown || !sameLook(*shown, m)) {
      glUniform4f(u.color, m.color.x, m.color.y, m.color.z, m.color.w);
      glUniform1f(u.vertexColors, m.vertexColors ? 1.0f : 0.0f);
      setVec3(u.emissive, m.emissive);
      glUniform2f(u.specular, m.specular, std::max(m.gloss, 1.0f));
      glUniform1f(u.reflect, m.reflectivity);
      glUniform1f(u.grain, m.grain);
      shown = &m;
    }
    if (m.doubleSided == culling) {
      culling = !m.doubleSided;
      culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    const glm::mat3 linear(it.model);
    // A mirrored object turns its triangles inside out.
    const bool mirror = glm::determinant(linear) < 0.0f;
    if (mirror != flipped) {
      flipped = mirror;
      glFrontFace(mirror ? GL_CCW : GL_CW);
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &it.model[0][0]);
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    drawFacing(it, culling);
  }
  if (flipped) glFrontFace(GL_CW);
  if (!culling) glEnable(GL_CULL_FACE);
}

void Renderer::Impl::drawShadows() {
  shadowVerts.clear();
  shadowIndices.clear();
  for (const BlobShadow* s : blobs) {
    if (!s->isActiveAndEnabled() || s->opacity <= 0.0f) continue;
    const Transform& t = s->transform();
    glm::vec3 fwd = t.forward();
    fwd.y = 0.0f;
    if (glm::dot(fwd, fwd) < 1e-8f) fwd = glm::vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
    glm::vec3 centre = t.position();
    centre.y = s->groundHeight + kShadowLift;
    const glm::vec3 hx = right * (0.5f * s->width), hz = fwd * (0.5f * s->length);
    const uint32_t base = static_cast<uint32_t>(shadowVerts.size());
    const float a = std::clamp(s->opacity, 0.0f, 1.0f);
    shadowVerts.push_back({centre - hx - hz, {-1, -1, a}});
    shadowVerts.push_back({centre + hx - hz, {1, -1, a}});
    shadowVerts.push_back({centre + hx + hz, {1, 1, a}});
    shadowVerts.push_back({centre - hx + hz, {-1, 1, a}});
    shadowIndices.insert(shadowIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (shadowIndices.empty()) return;
  glBindVertexArray(shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVerts.size() * sizeof(ShadowVertex)),
               shadowVerts.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndices.size() * 4), shadowIndices.data(),
               GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowIndices.size()), GL_UNSIGNED_INT, nullptr);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

void Renderer::Impl::drawSky(Camera& cam, float aspect) {
  skyProgram.use();
  const glm::mat4 inv = glm::inverse(cam.viewProjection(aspect));
  glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, &inv[0][0]);
  setVec3(skyCameraPos, cam.transform().position());
  glBindVertexArray(emptyVao);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
}

void Renderer::Impl::drawScene(Camera* cam, glm::ivec2 size, bool askOcclusion) {
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (!cam) {
    glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Programs begun ahead are collected before the frame's first draw: the
  // driver answers a question only after every command before it, and the
  // draws of a first frame (their pipelines made) are slow ones.
  if (meshPrograms.anyBegun()) {
    const bool sceneFog = cam->fogEnd > cam->fogStart;
    for (const auto* items : {&opaque, &transparent})
      for (const DrawItem& it : *items) meshPrograms.get(gl::meshFeatures(it.material(), sceneFog));
  }
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::vec3 bg = cam->backgroundColor;
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  // The sky, drawn after the opaque meshes, colours every pixel they left, so
  // a CPU rasteriser need not fill the colour first. A GPU keeps the clear:
  // a tiled one would otherwise load the last frame's pixels.
  const bool skyFills = cam->clearToSky && softwareGl;
  glClear(skyFills ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const glm::vec3& sunDir = sun.dir;
  const glm::vec3& sunColor = sun.color;
  const glm::vec2 fog = cam->fogEnd > cam->fogStart ? glm::vec2(cam->fogStart, 1.0f / (cam->fogEnd - cam->fogStart))
                                                    : glm::vec2(0.0f);
  const glm::mat4 vp = cam->viewProjection(aspect);
  const glm::vec3 eye = cam->transform().position();
  auto setSky = [&](const SkyUniforms& u) {
    setVec3(u.skyTop, cam->skyTop);
    setVec3(u.skyHorizon, cam->skyHorizon);
    setVec3(u.skyGround, cam->skyGround);
    setVec3(u.sunDir, sunDir);
    setVec3(u.sunColor, sunColor);
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view flips z (the camera looks along +z), so front faces wind
  // clockwise on the screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  look = SceneLook{vp,
                   eye,
                   sunDir,
                   sunColor,
                   light ? light->ambientSky : glm::vec3(0.45f, 0.5f, 0.58f),
                   light ? light->ambientGround : glm::vec3(0.25f, 0.23f, 0.2f),
                   cam->skyTop,
                   cam->skyHorizon,
                   cam->skyGround,
                   fog,
                   handednessOf(vp)};
  ++sceneCount;
  drawItems(opaque);
  if (askOcclusion && occlusionOn) occlusion.ask(questions, eye, vp);

  if (cam->clearToSky) {
    skyProgram.use();
    setSky(skyU);
    drawSky(*cam, aspect);
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  shadowProgram.use();
  glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, &vp[0][0]);
  setVec3(shadowCameraPos, eye);
  glUniform2f(shadowFog, fog.x, fog.y);
  drawShadows();

  if (!transparent.empty()) drawItems(transparent);
  const glm::mat3 camAxes = glm::mat3_cast(cam->transform().rotation());
  stats.drawCalls += sprites.draw(vp, eye, camAxes[0], camAxes[1], fog);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::Impl::composeFrame(Camera* cam, glm::ivec2 size, float blur) {
  if (blur < kBlurThreshold || !cam) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawScene(cam, size, true);
    if (blurTargets) blurTargets->forgetTrail();
    lastBlurred = false;
    return;
  }
  blurTargets->ensure(size, windowSamples);
  blurTargets->bindScene();
  drawScene(cam, size, true);
  blurTargets->resolveScene();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way
  blurTargets->beginBlur(blur * kTrailShare);
  blurProgram.use();
  glUniform1i(blurScene, 0);
  glUniform1f(blurAmount, blur);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  blurTargets->endBlur();
  if (blurTargets->blitsToWindow()) blurTargets->blitToWindow();
  else showBlurResult(size);
  lastBlurred = true;
}

// The copy of the blurred frame is drawn only where a blit cannot take it
// (a multisampled window, a browser's canvas) and for a screenshot of a
// blurred frame, so its program is built on first use: a program costs
// llvmpipe about 1 MB, used or not.
bool Renderer::Impl::useCopyProgram() {
  if (!copyProgram.id()) {
    std::string error;
    if (copyFailed || !copyProgram.build("copy", gl::shaders::kBlurVertex, gl::shaders::kCopyFragment, error)) {
      if (!copyFailed) Log::error("Renderer: " + error);
      copyFailed = true;
      return false;
    }
  }
  copyProgram.use();
  return true;
}

// A drawn copy rather than a blit: a blit may not write into a multisampled
// window.
void Renderer::Impl::showBlurResult(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (!useCopyProgram()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, blurTargets->resultTexture());
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
}

void Renderer::Impl::draw2dList() {
  if (draw2d.empty() || frameSize.x <= 0 || frameSize.y <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frameSize.x, frameSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiProgram.use();
  glUniform2f(uiScreen, static_cast<float>(frameSize.x), static_cast<float>(frameSize.y));
  glUniform1i(uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  const auto& v = draw2d.vertices();
  const auto& idx = draw2d.indices();
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Draw2D::Vertex)), v.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  bool scissor = false;
  for (const Draw2D::Run& r : draw2d.runs()) {
    if (r.indexCount == 0) continue;
    if (r.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      const int x = static_cast<int>(std::floor(r.clip.x));
      const int y = static_cast<int>(std::floor(r.clip.y));
      const int w = std::max(0, static_cast<int>(std::ceil(r.clip.x + r.clip.w)) - x);
      const int h = std::max(0, static_cast<int>(std::ceil(r.clip.y + r.clip.h)) - y);
      glScissor(x, frameSize.y - (y + h), w, h);  // GL counts rows from the bottom
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glBindTexture(GL_TEXTURE_2D, textures->get(r.texture.get(), r.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(r.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// --- Renderer --------------------------------------------------------------

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

Renderer::~Renderer() = default;

void Renderer::setWindow(Window* window) {
  if (!window) impl_->releaseGl();
  impl_->window = window;
}

int Renderer::addOverlay(Overlay overlay, int order) {
  const int id = impl_->nextOverlayId++;
  auto& list = impl_->overlays;
  // Stable: after every overlay of the same or lower order.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Impl::OverlaySlot& s) { return o < s.order; });
  list.insert(at, Impl::OverlaySlot{id, order, std::move(overlay)});
  return id;
}

void Renderer::removeOverlay(int id) {
  auto& list = impl_->overlays;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Impl::OverlaySlot& s) { return s.id == id; }),
             list.end());
}

Draw2D& Renderer::draw2d() { return impl_->draw2d; }

Camera* Renderer::mainCamera() const { return impl_->camera.get(); }

bool Renderer::holdsGpuCopy(const std::shared_ptr<const MeshData>& mesh) const {
  return impl_->meshes && impl_->meshes->holds(mesh);
}

size_t Renderer::gpuMeshCopies() const { return impl_->meshes ? impl_->meshes->size() : 0; }

const Renderer::Stats& Renderer::stats() const { return impl_->stats; }

// A scene loaded behind the old one's loading screen is built in this frame,
// and its meshes go up to the GPU (their faces sorted and cut into pieces);
// its first drawing (its pictures up, the driver's code for its looks) waits
// for the next frame. The work is two frames, the loading screen on show one
// frame longer.
// The old scene's objects are gone: their GPU copies and the motion blur's
// targets (the menus have none; a race makes them again at its first blurred
// frame, as the first race does) go now, before the next scene is built, so
// the load never holds both scenes' copies; the heap reuses their room.
void Renderer::sceneUnloaded() {
  Impl& m = *impl_;
  if (!m.glReady || !m.window) return;
  m.meshes->sweep();
  m.textures->sweep();
  if (m.blurTargets) m.blurTargets->release();
#if defined(__GLIBC__)
  // The old scene's pages go back before the new scene takes its own: the
  // heap's free room lies where the next scene's blocks do not all fit, and
  // the load would otherwise hold both.
  malloc_trim(0);
#endif
}

void Renderer::sceneLoaded() {
  impl_->drawLater = impl_->engine.scenes.dueLoadWasAsync();
  impl_->sweepDue = true;
  // A scene of no meshes (the menus between a garage and a race) leaves
  // them be: the next scene that has meshes says which it keeps. The usual
  // one (lit and fogged), built up front, stays.
  // The browser keeps them all: they live in its GPU process, and every set
  // was handed over ahead there, so that no scene's first frame waits for a
  // compile (the race's car paint, fogged, is no set of the garage's).
#ifndef __EMSCRIPTEN__
  if (impl_->glReady)
    if (const uint32_t sets = impl_->sceneFeatureSets())
      impl_->meshPrograms.keepOnly(sets | 1u << (gl::kMeshLit | gl::kMeshFog));
#endif
}

// Every feature set a mesh of the scene may be drawn with, shown or not yet
// (an object switched on later, a disabled renderer), under the main
// camera's fog (both ways without a camera): the programs of the scene left
// behind go with the load (a garage's unfogged car paint, in a fogged race),
// and what the new scene draws later is already there.
uint32_t Renderer::Impl::sceneFeatureSets() {
  const Camera* cam = findMainCamera();
  const bool fogged = cam && cam->fogEnd > cam->fogStart;
  uint32_t sets = 0;
  std::function<void(const Object&)> visit = [&](const Object& o) {
    for (const auto& b : o.behaviours()) {
      if (b->isDestroyed() || typeid(*b) != typeid(MeshRenderer)) continue;
      const Material& m = static_cast<const MeshRenderer*>(b.get())->material;
      sets |= 1u << gl::meshFeatures(m, fogged);
      if (!cam) sets |= 1u << gl::meshFeatures(m, true);
    }
    for (const auto& c : o.children())
      if (!c->isDestroyed()) visit(*c);
  };
  for (const auto& root : engine.allRoots())
    if (!root->isDestroyed()) visit(*root);
  return sets;
}

void Renderer::render() {
  Impl& m = *impl_;
  m.frameOpen = false;
  m.stats = Stats{};
  if (!m.window || !m.ensureGl()) return;
  const glm::ivec2 size = m.window->drawableSize();
  m.frameSize = size;
  if (size.x <= 0 || size.y <= 0) {
    // Minimised: nothing to draw into, but the game goes on.
    m.draw2d.begin(glm::vec2(0.0f), glm::mat4(1.0f));
    return;
  }
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  // The programs begun ahead are collected one a frame, before its draws:
  // collecting one waits for the driver (some 75 ms for the car paint's
  // under SwiftShader), which the menu's light frames can spare.
  if (m.sceneProgramsReady && m.meshPrograms.anyBegun()) m.meshPrograms.collectOne();
  if (m.drawLater) {
    // The meshes' GPU copies are made (gathering the scene uploads them),
    // nothing is drawn or presented; the 2D list is laid out at the
    // window's size as ever, and dropped.
    m.drawLater = false;
    m.gatherScene(m.findMainCamera(), aspect);
    m.draw2d.begin(glm::vec2(size), glm::mat4(1.0f));
    return;
  }

  Camera* cam = m.findMainCamera();
  if (cam && !m.ensureScenePrograms()) return;
  m.camera = Ref<Camera>(cam);
  if (m.occlusionOn) m.occlusion.collectAnswers();
  m.gatherScene(cam, aspect);

  float blur = 0.0f;
  if (cam)
    if (auto* mb = cam->object().get<MotionBlurEffect>(); mb && mb->isEnabled())
      blur = std::clamp(mb->amount, 0.0f, 1.0f);
  m.stats.motionBlur = blur >= kBlurThreshold;
  m.composeFrame(cam, size, blur);
  m.stats.meshPrograms = m.meshPrograms.built();

  m.draw2d.begin(glm::vec2(size), cam ? cam->viewProjection(aspect) : glm::mat4(1.0f));
  for (size_t i = 0; i < m.overlays.size(); ++i) {
    Overlay fn = m.overlays[i].fn;  // a drawer may remove itself
    if (fn) fn(m.draw2d);
  }
  m.frameOpen = true;
}

void Renderer::endOfFrame() {
  Impl& m = *impl_;
  if (!m.glReady || !m.window) return;
  if (m.frameOpen) {
    m.draw2dList();
    m.window->present();
    m.framePresented = m.frameSize.x > 0 && m.frameSize.y > 0;
    m.frameOpen = false;
  }
  m.compilerPages.handBackIfGrown();
  if (m.sweepDue || m.engine.time.frameCount() % kSweepInterval == 0) {
    m.meshes->sweep();
    m.textures->sweep();
  }
  if (m.sweepDue) {
    m.sweepDue = false;
#if defined(__GLIBC__)
    // The scene that went (its objects, pictures and GPU copies) leaves
    // its pages free inside the heap, where the next scene does not reach
    // them all: handed back, the race does not carry the menus' memory.
    malloc_trim(0);
#endif
  }
}

void Renderer::prepareShaders() {
  if (impl_->window) impl_->ensureScenePrograms();
}

void Renderer::beginShadersAhead() {
  if (impl_->window && impl_->ensureScenePrograms()) impl_->meshPrograms.beginAhead();
}

void Renderer::prepareMotionBlur() {
  Impl& m = *impl_;
  if (m.blurPrepared || !m.window || !m.ensureScenePrograms()) return;
  m.blurPrepared = true;
  const glm::ivec2 size = m.window->drawableSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Two scratch pictures of the blur targets' format: the blur reads one
  // and draws onto the other, as it reads the scene and draws onto the trail.
  constexpr int kScratch = 4;
  GLuint tex[2] = {0, 0}, fbo[2] = {0, 0};
  glGenTextures(2, tex);
  glGenFramebuffers(2, fbo);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, tex[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kScratch, kScratch, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex[i], 0);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // The blur, the first blurred frame's way (no trail yet) and every later
  // one's (the trail kept by a constant blend).
  glBindFramebuffer(GL_FRAMEBUFFER, fbo[1]);
  glViewport(0, 0, kScratch, kScratch);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex[0]);
  m.blurProgram.use();
  glUniform1i(m.blurScene, 0);
  glUniform1f(m.blurAmount, 0.5f);
  glBindVertexArray(m.emptyVao);
  for (bool trail : {false, true}) {
    if (trail) {
      glEnable(GL_BLEND);
      glBlendColor(0.0f, 0.0f, 0.0f, 0.5f * kTrailShare);
      glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDisable(GL_BLEND);
  // The copy onto the window, which the next frame draws over whole (the
  // sky fills what the meshes leave, or the clear). A blit is made ready
  // only by one of the window's whole size (llvmpipe takes another way for
  // a part: a one-pixel blit left 14 of the 21 ms); a drawn copy by one
  // pixel of it.
  if (m.blurTargets->blitsToWindow()) {
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    if (m.useCopyProgram()) {
      glBindTexture(GL_TEXTURE_2D, tex[1]);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFinish();  // the driver's code is made now, not at the next frame's flush
  glDeleteFramebuffers(2, fbo);
  glDeleteTextures(2, tex);
  gl::CompilerPages::release();
}

bool Renderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.glReady || !m.framePresented) return false;
  // The presented buffer cannot be read back reliably, so the last frame is
  // drawn again from the same state: the scene (or, with blur, its kept
  // result) and the same 2D list, which stays until the next render().
  const glm::ivec2 size = m.frameSize;
  if (m.window->drawableSize() != size) return false;
  Camera* cam = m.camera.get();
  if (m.lastBlurred && m.blurTargets && m.blurTargets->hasTrail()) {
    m.showBlurResult(size);
  } else {
    m.gatherScene(cam, static_cast<float>(size.x) / static_cast<float>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.drawScene(cam, size);
  }
  m.draw2dList();
  rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom to top.
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < size.y / 2; ++y) {
    uint8_t* a = rgba.data() + row * y;
    uint8_t* b = rgba.data() + row * (size.y - 1 - y);
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a screenshot is opaque
  width = size.x;
  height = size.y;
  return true;
}

bool Renderer::saveScreenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!readFrame(rgba, w, h)) {
    error = impl_->framePresented ? "the window changed size since the last frame" : "no frame has been drawn yet";
    return false;
  }
  return writePng(path, w, h, rgba, error);
}

}  // namespace eng
