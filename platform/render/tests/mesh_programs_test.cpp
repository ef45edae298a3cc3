// Each material is drawn by the mesh program of exactly the features it
// uses: a feature left out changes its look, one put in costs every pixel.
#include "platform/render/gl/mesh_programs.h"

#include <gtest/gtest.h>

namespace eng::gl {
namespace {

TEST(MeshPrograms, AMaterialGetsTheFeaturesItUses) {
  Material plain;
  Material paint;
  paint.specular = 0.7f;
  paint.reflectivity = 0.35f;
  Material asphalt;
  asphalt.grain = 0.7f;
  Material sign;  // unlit: its highlight and reflection settings do nothing
  sign.unlit = true;
  sign.specular = 1.0f;
  sign.reflectivity = 0.5f;
  Material mountains;
  mountains.fog = false;
  Material grainyLamp;
  grainyLamp.unlit = true;
  grainyLamp.grain = 0.3f;
  struct Case {
    const char* what;
    const Material& m;
    bool sceneFog;
    unsigned features;
  } cases[] = {
      {"plain", plain, true, kMeshLit | kMeshFog},
      {"car paint", paint, true, kMeshLit | kMeshSpecular | kMeshReflect | kMeshFog},
      {"asphalt", asphalt, true, kMeshGrain | kMeshLit | kMeshFog},
      {"unlit sign", sign, true, kMeshFog},
      {"unlit with grain", grainyLamp, true, kMeshGrain | kMeshFog},
      {"no fog of its own", mountains, true, kMeshLit},
      {"a camera without fog", paint, false, kMeshLit | kMeshSpecular | kMeshReflect},
  };
  for (const Case& c : cases) EXPECT_EQ(meshFeatures(c.m, c.sceneFog), c.features) << c.what;
}

TEST(MeshPrograms, FeaturesBecomeTheShadersDefines) {
  EXPECT_EQ(meshDefines(0), "");
  EXPECT_EQ(meshDefines(kMeshGrain | kMeshLit | kMeshSpecular | kMeshReflect | kMeshFog),
            "#define GRAIN\n#define LIT\n#define SPECULAR\n#define REFLECT\n#define FOG\n");
  EXPECT_EQ(meshDefines(kMeshLit | kMeshFog), "#define LIT\n#define FOG\n");
}

}  // namespace
}  // namespace eng::gl
