#include "platform/render/gl/mesh_programs.h"

#include "platform/core/log.h"
#include "platform/render/gl/shaders.h"

namespace eng::gl {

unsigned meshFeatures(const Material& m, bool sceneFog) {
  unsigned f = 0;
  if (m.grain > 0.0f) f |= kMeshGrain;
  if (!m.unlit) {
    f |= kMeshLit;
    if (m.specular > 0.0f) f |= kMeshSpecular;
    if (m.reflectivity > 0.0f) f |= kMeshReflect;
  }
  if (m.fog && sceneFog) f |= kMeshFog;
  return f;
}

std::string meshDefines(unsigned features) {
  std::string d;
  if (features & kMeshGrain) d += "#define GRAIN\n";
  if (features & kMeshLit) d += "#define LIT\n";
  if (features & kMeshSpecular) d += "#define SPECULAR\n";
  if (features & kMeshReflect) d += "#define REFLECT\n";
  if (features & kMeshFog) d += "#define FOG\n";
  return d;
}

namespace {
// Specular and reflection are lit features: an unlit material never asks for them.
bool usable(unsigned features) {
  return features < kMeshFeatureSets && ((features & kMeshLit) || !(features & (kMeshSpecular | kMeshReflect)));
}
}  // namespace

void MeshPrograms::begin(unsigned features) {
  auto p = std::make_unique<MeshProgram>();
  p->program.begin(shaders::kMeshVertex, meshDefines(features) + shaders::kSkyFunctions + shaders::kMeshFragment);
  programs_[features] = std::move(p);
  ++begun_;
}

MeshProgram* MeshPrograms::get(unsigned features) {
  if (features >= kMeshFeatureSets || failed_[features]) return nullptr;
  if (!programs_[features]) begin(features);
  MeshProgram& p = *programs_[features];
  if (!p.program.begun()) return &p;
  std::string error;
  --begun_;
  if (!p.program.finish("mesh", error)) {
    Log::error("Renderer: " + error);
    failed_[features] = true;
    programs_[features].reset();
    return nullptr;
  }
  const Program& m = p.program;
  p.u = MeshUniforms{m.uniform("uViewProj"),     m.uniform("uModel"),        m.uniform("uNormalMatrix"),
                     m.uniform("uCameraPos"),    m.uniform("uLightColor"),   m.uniform("uAmbientSky"),
                     m.uniform("uAmbientGround"), m.uniform("uFog"),         m.uniform("uColor"),
                     m.uniform("uVertexColors"), m.uniform("uEmissive"),     m.uniform("uSpecular"),
                     m.uniform("uReflect"),      m.uniform("uGrain"),        m.uniform("uSkyTop"),
                     m.uniform("uSkyHorizon"),   m.uniform("uSkyGround"),    m.uniform("uSunDir"),
                     m.uniform("uSunColor")};
  return &p;
}

void MeshPrograms::collectOne() {
  for (unsigned f = 0; f < kMeshFeatureSets; ++f)
    if (programs_[f] && programs_[f]->program.begun()) {
      get(f);
      return;
    }
}

int MeshPrograms::beginAhead() {
  int begun = 0;
  for (unsigned f = 0; f < kMeshFeatureSets; ++f)
    if (usable(f) && !programs_[f] && !failed_[f]) {
      begin(f);
      ++begun;
    }
  return begun;
}

void MeshPrograms::keepOnly(uint32_t keep) {
  for (unsigned f = 0; f < kMeshFeatureSets; ++f) {
    if ((keep >> f & 1u) || !programs_[f]) continue;
    if (programs_[f]->program.begun()) --begun_;
    programs_[f]->program.release();
    programs_[f].reset();
  }
}

int MeshPrograms::built() const {
  int n = 0;
  for (const auto& p : programs_) n += p != nullptr;
  return n;
}

void MeshPrograms::release() {
  for (auto& p : programs_)
    if (p) p->program.release();
  programs_ = {};
  failed_ = {};
  begun_ = 0;
}

}  // namespace eng::gl
