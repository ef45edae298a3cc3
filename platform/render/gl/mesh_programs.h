#pragma once
// The mesh shader in one program per set of features its materials use
// (grain, light, highlight, sky reflection, fog), each built the first time a
// material needs it. A CPU rasteriser runs both sides of every branch for
// every pixel, so one shader with all features made the road pay for the car
// paint's reflection; a GPU draws the same pixels either way.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/gl/program.h"
#include "platform/render/material.h"

namespace eng::gl {

enum MeshFeature : unsigned {
  kMeshGrain = 1u << 0,
  kMeshLit = 1u << 1,
  kMeshSpecular = 1u << 2,  // only when lit
  kMeshReflect = 1u << 3,   // only when lit
  kMeshFog = 1u << 4,
};
inline constexpr unsigned kMeshFeatureSets = 1u << 5;
static_assert(kMeshFeatureSets <= 32, "a set of feature sets is a 32-bit mask");

// What a material needs drawn; sceneFog is whether the camera has fog at all.
unsigned meshFeatures(const Material& m, bool sceneFog);
// The #define lines that turn those features on in the shader's source.
std::string meshDefines(unsigned features);

struct MeshUniforms {
  GLint viewProj, model, normalMatrix, cameraPos, lightColor, ambientSky, ambientGround, fog, color, vertexColors,
      emissive, specular, reflect, grain;
  GLint skyTop, skyHorizon, skyGround, sunDir, sunColor;
};

struct MeshProgram {
  Program program;
  MeshUniforms u{};
  long frame = -1;  // the frame whose camera and light it was last given
};

class MeshPrograms {
 public:
  // The program for a set of features, built on first use; null (the error
  // logged once) when it does not build.
  MeshProgram* get(unsigned features);
  // Deletes the programs of the feature sets not in keep (bit f for set f),
  // with the driver's code for them: llvmpipe holds about 1 MB a program.
  // A set asked for again is built again.
  void keepOnly(uint32_t keep);
  // How many are built.
  int built() const;
  // Hands the driver every set a material can ask for that is not made yet,
  // asking nothing back (Program::begin): a browser's GPU process compiles
  // them meanwhile, and get() later only reads the result. A race's car paint
  // cost its first frame some 190 ms of the page's thread under SwiftShader.
  // Returns how many were begun.
  int beginAhead();
  // Some program begun ahead has not been collected yet.
  bool anyBegun() const { return begun_ > 0; }
  // Collects one program begun ahead, as get() would.
  void collectOne();
  // Deletes them all; needs their context to be current.
  void release();

 private:
  void begin(unsigned features);

  std::array<std::unique_ptr<MeshProgram>, kMeshFeatureSets> programs_;
  std::array<bool, kMeshFeatureSets> failed_{};
  int begun_ = 0;  // begun, not yet collected by get()
};

}  // namespace eng::gl
