// The procedural meshes are well formed (indices in range, unit normals,
// bounds that hold every vertex, faces turned outward), the cars have the
// size their looks ask for, and the roadside keeps clear of the road.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/meshes/car_mesh.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/road_mesh.h"
#include "content/meshes/scenery_mesh.h"
#include "platform/core/testing.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"

namespace eng::content {
namespace {

void expectWellFormed(const MeshData& m, const std::string& what) {
  ASSERT_FALSE(m.positions.empty()) << what;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
  ASSERT_EQ(m.colors.size(), m.positions.size()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << what;
  for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << what;
  for (const glm::vec3& p : m.positions) {
    ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, m.boundsMin - 1e-4f))) << what;
    ASSERT_TRUE(glm::all(glm::lessThanEqual(p, m.boundsMax + 1e-4f))) << what;
  }
}

// Every face of a convex solid points away from its centre.
void expectOutward(const MeshData& m, const glm::vec3& centre, const std::string& what) {
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << what << ", face " << i / 3;
  }
}

TEST(MeshBuilder, ConvexShapesFaceOutwardAlsoWhenPlacedOrMirrored) {
  struct Case {
    const char* what;
    glm::mat4 transform;
  } cases[] = {
      {"as built", glm::mat4(1.0f)},
      {"moved and turned", glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, -3}), 0.7f, glm::vec3(0, 1, 0))},
      {"mirrored in x", glm::scale(glm::mat4(1.0f), {-1, 1, 1})},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    b.transform = c.transform;
    b.box({0, 0, 0}, {2, 1, 3});
    const glm::vec3 centre(c.transform * glm::vec4(0, 0, 0, 1));
    auto box = b.build();
    expectWellFormed(*box, c.what);
    expectOutward(*box, centre, c.what);
    EXPECT_EQ(box->triangleCount(), 12u) << c.what;
    // The same box of panels: its corners shared, its triangles the quads'.
    MeshBuilder quads, panels;
    quads.transform = panels.transform = c.transform;
    glm::vec3 k[8];
    for (int i = 0; i < 8; ++i) k[i] = glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 1.5f : -1.5f);
    // Each face's corners in both turns, so both windings are met.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
      quads.quadFacingAway(k[f[0]], k[f[1]], k[f[2]], k[f[3]], glm::vec3(0.0f));
      panels.panelFacingAway(k[f[0]], k[f[1]], k[f[2]], k[f[3]], glm::vec3(0.0f));
    }
    const auto q = quads.build(), p = panels.build();
    expectWellFormed(*p, std::string(c.what) + " panels");
    expectOutward(*p, centre, std::string(c.what) + " panels");
    EXPECT_EQ(p->positions.size(), 24u) << c.what;
    ASSERT_EQ(p->indices.size(), q->indices.size()) << c.what;
    for (size_t i = 0; i < p->indices.size(); ++i) {
      EXPECT_NEAR(glm::distance(p->positions[p->indices[i]], q->positions[q->indices[i]]), 0.0f, 1e-5f) << c.what << i;
      EXPECT_NEAR(glm::dot(p->normals[p->indices[i]], q->normals[q->indices[i]]), 1.0f, 1e-5f) << c.what << i;
    }
    for (const char* shape : {"cylinder", "sphere"}) {
      MeshBuilder s;
      s.transform = c.transform;
      if (std::string(shape) == "cylinder") s.cylinder({0, -1, 0}, {0, 2, 0}, 1.0f, 12, true, false);
      else s.sphere({0, 0, 0}, glm::vec3(1.5f), 1);
      auto m = s.build();
      expectWellFormed(*m, std::string(c.what) + " " + shape);
      expectOutward(*m, centre, std::string(c.what) + " " + shape);
    }
  }
}


// Vertex colours are kept as bytes: the builder's colour is rounded and
// clamped once, and an appended mesh's colours are tinted by the current one.
TEST(MeshBuilder, VertexColoursAreBytesRoundedClampedAndTintedOnAppend) {
  struct Case {
    const char* what;
    glm::vec4 color;
    Rgba8 expected;
  } cases[] = {
      {"white", glm::vec4(1.0f), {255, 255, 255, 255}},
      {"halves round to nearest", {0.5f, 0.25f, 0.0f, 0.62f}, {128, 64, 0, 158}},
      {"out of range clamps", {1.7f, -0.3f, 1.0f, 2.0f}, {255, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    b.color = c.color;
    b.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const auto m = std::move(b).build();
    ASSERT_EQ(m->colors.size(), 3u) << c.what;
    for (const Rgba8& got : m->colors) EXPECT_EQ(got, c.expected) << c.what;
  }

  // The builder keeps the last colour's bytes: a change and a change back
  // each show at once.
  MeshBuilder mixed;
  for (const Case& c : {cases[1], cases[2], cases[1]}) {
    mixed.color = c.color;
    mixed.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  }
  const auto mixedMesh = std::move(mixed).build();
  ASSERT_EQ(mixedMesh->colors.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(mixedMesh->colors[i], (i / 3 == 1 ? cases[2] : cases[1]).expected) << i;

  MeshBuilder part;
  part.color = {0.8f, 0.4f, 1.0f, 1.0f};
  part.box({0, 0, 0}, {1, 1, 1});
  const auto source = std::move(part).build();
  MeshBuilder whole;
  whole.append(*source);  // white: the bytes are kept exactly
  whole.color = {0.5f, 1.0f, 0.25f, 0.5f};
  whole.append(*source);
  const auto m = std::move(whole).build();
  const size_t n = source->positions.size();
  ASSERT_EQ(m->colors.size(), 2 * n);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(m->colors[i], (Rgba8{204, 102, 255, 255})) << i;
    EXPECT_EQ(m->colors[n + i], (Rgba8{102, 102, 64, 128})) << i;
  }
}
// Looks of every kind the builder knows: the plain coupe, a low wedge with a
// wing, a long car with stripes, a scoop and big wheels.
std::vector<std::pair<std::string, CarLook>> kindsOfLook() {
  CarLook wedge;
  wedge.length = 4.6f, wedge.width = 2.02f, wedge.rideHeight = 0.12f, wedge.beltHeight = 0.78f;
  wedge.noseHeight = 0.5f, wedge.roofHeight = 1.13f, wedge.windscreenBase = 0.95f, wedge.roofFront = 0.1f;
  wedge.roofRear = -0.7f, wedge.rearWindowBase = -1.7f, wedge.spoiler = CarLook::Spoiler::Wing;
  CarLook muscle;
  muscle.length = 5.0f, muscle.wheelbase = 3.0f, muscle.beltHeight = 0.94f, muscle.noseHeight = 0.8f;
  muscle.windscreenBase = 0.25f, muscle.roofFront = -0.25f, muscle.roofRear = -1.1f, muscle.stripes = true;
  muscle.hoodScoop = true, muscle.spoiler = CarLook::Spoiler::Lip, muscle.wheelRadius = 0.36f;
  muscle.wheelWidth = 0.3f;
  return {{"coupe", CarLook{}}, {"wedge", wedge}, {"muscle", muscle}};
}

TEST(CarMeshes, EveryKindOfLookBuildsACarOfItsOwnSize) {
  for (const auto& [name, k] : kindsOfLook()) {
    const CarMeshes m = buildCarMeshes(k);
    for (const auto& [part, mesh] : {std::pair{"body", m.body}, {"glass", m.glass}, {"lights", m.lights},
                                     {"wheel", m.wheel}})
      expectWellFormed(*mesh, name + " " + part);
    // Body length along z and width along x (mirrors and wing may stick out
    // a little), resting on its wheels, under its roof.
    EXPECT_NEAR(m.body->boundsMax.z - m.body->boundsMin.z, k.length + 0.2f, 0.25f) << name;
    EXPECT_NEAR(m.body->boundsMin.z, -0.5f * k.length - 0.1f, 0.15f) << name << ": exhausts at the rear";
    EXPECT_GE(m.body->boundsMax.x - m.body->boundsMin.x, k.width) << name;
    EXPECT_LE(m.body->boundsMax.x - m.body->boundsMin.x, k.width + 0.5f) << name;
    EXPECT_NEAR(m.glass->boundsMax.y, k.roofHeight, 0.01f) << name;
    EXPECT_GT(m.body->boundsMin.y, 0.0f) << name << ": the body clears the ground";
    // A polygon of 18 sides reaches within cos(10 degrees) of its radius.
    EXPECT_NEAR(m.wheel->boundsMax.y, k.wheelRadius, 0.02f * k.wheelRadius) << name;
    EXPECT_NEAR(m.wheel->boundsMax.x - m.wheel->boundsMin.x, k.wheelWidth, 0.01f) << name;
  }
}

class CarModelTest : public EngineTest {};

TEST_F(CarModelTest, AModelHasItsPartsWheelsOnTheGroundAndAShadow) {
  Object& car = engine().createObject("Car");
  const CarLook look = kindsOfLook()[2].second;
  addCarModel(car, look);
  for (const char* part : {"body", "glass", "lights", "wheelFL", "wheelFR", "wheelRL", "wheelRR"}) {
    Object* o = car.child(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_NE(o->get<MeshRenderer>(), nullptr) << part;
    ASSERT_NE(o->get<MeshFilter>(), nullptr) << part;
  }
  const float r = look.wheelRadius;
  EXPECT_NEAR(car.child("wheelFL")->transform.localPosition().y, r, 1e-5f);
  EXPECT_GT(car.child("wheelFL")->transform.localPosition().z, 0.0f) << "front wheels toward +z";
  EXPECT_LT(car.child("wheelRL")->transform.localPosition().x, 0.0f) << "left wheels at -x";
  EXPECT_NE(car.get<BlobShadow>(), nullptr);

  // A second car of the same look shares the meshes; a repainted one does not.
  Object& twin = engine().createObject("Twin");
  addCarModel(twin, look);
  EXPECT_EQ(twin.child("body")->get<MeshFilter>()->sharedMesh(), car.child("body")->get<MeshFilter>()->sharedMesh());
  CarLook repainted = look;
  repainted.paint = {0.1f, 0.9f, 0.1f};
  Object& other = engine().createObject("Other");
  addCarModel(other, repainted);
  EXPECT_NE(other.child("body")->get<MeshFilter>()->sharedMesh(), car.child("body")->get<MeshFilter>()->sharedMesh());
}

TEST(RoadMeshes, SectionSpansItsLengthWithItsTopAtZero) {
  const RoadLook look;
  auto road = roadSection(look, 500.0f);
  expectWellFormed(*road, "road");
  EXPECT_NEAR(road->boundsMin.z, 0.0f, 1e-4f);
  EXPECT_NEAR(road->boundsMax.z, 500.0f, 1e-4f);
  EXPECT_NEAR(road->boundsMax.x, look.halfWidth(), 1e-4f);
  // The asphalt is flat at y = 0 across both lanes: only kerbs rise above it.
  for (const glm::vec3& p : road->positions)
    if (std::fabs(p.x) < look.halfAsphalt() - 1e-3f) {
      EXPECT_LE(p.y, 1e-5f);
    }
  EXPECT_FALSE(roadSection(look, -5.0f)->positions.empty()) << "a bad length still makes a mesh";
  for (const auto& [what, m] : {std::pair{"chequered", chequeredLine(look)}, {"gantry", startGantry(look).frame},
                                {"lamps", startGantry(look).lamps}, {"arch", finishArch(look, {1, 0, 0})}})
    expectWellFormed(*m, what);
}

// A building made straight into placed builders is the building mesh placed:
// the same vertices in the same order, colours and faces; at night the
// windows go to a builder of their own.
TEST(BuildingMeshes, MadeInPlaceEqualsTheMeshAppended) {
  const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), {30, 0, 120}), glm::radians(90.0f),
                                      glm::vec3(0, 1, 0));
  const glm::vec3 size(18, 24, 16), wall(0.7f, 0.6f, 0.55f), window(1.0f, 0.85f, 0.54f);
  const BuildingMeshes mesh = building(size, wall, window, 7);
  // The roadside reserves its meshes by this count: it must be exact.
  for (const glm::vec3 s : {size, glm::vec3(25, 9, 40), glm::vec3(2, 1, 2)}) {
    const BuildingMeshes b = building(s, wall, window, 3);
    const BuildingSize n = buildingVertices(s);
    EXPECT_EQ(n.walls, b.walls->positions.size());
    EXPECT_EQ(n.windowVertices, b.windows->positions.size());
    EXPECT_EQ(n.windowIndices, b.windows->indices.size());
    EXPECT_EQ(b.walls->indices.size(), b.walls->positions.size());
  }
  for (bool apart : {false, true}) {
    MeshBuilder expectWalls, expectGlass;
    expectWalls.transform = expectGlass.transform = place;
    expectWalls.append(*mesh.walls);
    (apart ? expectGlass : expectWalls).append(*mesh.windows);
    MeshBuilder walls, glass;
    walls.transform = glass.transform = place;
    addBuilding(walls, apart ? glass : walls, size, wall, window, 7);
    EXPECT_EQ(glass.vertexCount() == 0, !apart);
    const std::pair<MeshBuilder*, MeshBuilder*> pairs[] = {{&expectWalls, &walls}, {&expectGlass, &glass}};
    for (auto [e, g] : pairs) {
      const auto want = std::move(*e).build(), got = std::move(*g).build();
      ASSERT_EQ(got->positions.size(), want->positions.size()) << apart;
      EXPECT_EQ(got->indices, want->indices) << apart;
      EXPECT_EQ(got->colors, want->colors) << apart;
      for (size_t i = 0; i < got->positions.size(); ++i) {
        ASSERT_NEAR(glm::distance(got->positions[i], want->positions[i]), 0.0f, 1e-4f) << i;
        ASSERT_NEAR(glm::dot(got->normals[i], want->normals[i]), 1.0f, 1e-4f) << i;
      }
    }
  }
}

class RoadsideTest : public EngineTest {};

// A theme of each kind of roadside (the levels' own themes sit in their rows,
// above the content): the roadside is what a theme's props depend on, with
// the night's glowing windows and the density beside it.
std::vector<Theme> everyKindOfRoadside() {
  std::vector<Theme> out;
  const struct {
    const char* name;
    Roadside side;
  } kinds[] = {{"countryside", Roadside::Countryside}, {"forest", Roadside::Forest}, {"desert", Roadside::Desert},
               {"coast", Roadside::Coast}, {"city", Roadside::City}, {"snow", Roadside::Snow},
               {"industrial", Roadside::Industrial}, {"canyon", Roadside::Canyon}, {"stadium", Roadside::Stadium}};
  for (const auto& k : kinds) {
    Theme t;
    t.name = k.name;
    t.roadside = k.side;
    out.push_back(t);
  }
  Theme night = out[4];
  night.name = "night city";
  night.night = true;
  out.push_back(night);
  Theme dense = out[1];
  dense.name = "dense forest";
  dense.propDensity = 1.4f;
  out.push_back(dense);
  return out;
}

TEST_F(RoadsideTest, EveryThemeKeepsItsPropsOffTheRoadAndRepeatsWithTheSameSeed) {
  const RoadLook road;
  for (const Theme& t : everyKindOfRoadside()) {
    Object& a = engine().createObject("A");
    addRoadside(a, t, road, -100.0f, 600.0f, 42);
    ASSERT_FALSE(a.children().empty()) << t.name;
    size_t vertsA = 0;
    for (const auto& c : a.children()) {
      const auto mesh = c->get<MeshFilter>()->sharedMesh();
      vertsA += mesh->positions.size();
      for (const glm::vec3& p : mesh->positions)
        ASSERT_GT(std::fabs(p.x), road.halfAsphalt()) << t.name << ": a prop stands on the asphalt";
    }
    // The stretches are made on worker threads: the same seed gives the same
    // meshes, vertex for vertex, in the same order.
    Object& b = engine().createObject("B");
    addRoadside(b, t, road, -100.0f, 600.0f, 42);
    ASSERT_EQ(a.children().size(), b.children().size()) << t.name;
    size_t vertsB = 0;
    for (size_t i = 0; i < b.children().size(); ++i) {
      const auto ma = a.children()[i]->get<MeshFilter>()->sharedMesh();
      const auto mb = b.children()[i]->get<MeshFilter>()->sharedMesh();
      vertsB += mb->positions.size();
      EXPECT_EQ(a.children()[i]->name, b.children()[i]->name) << t.name << " " << i;
      EXPECT_TRUE(ma->positions == mb->positions && ma->normals == mb->normals && ma->colors == mb->colors &&
                  ma->indices == mb->indices)
          << t.name << ": stretch " << i << " differs";
    }
    EXPECT_EQ(vertsA, vertsB) << t.name;
    engine().destroy(a);
    engine().destroy(b);
    frames(1);
  }
}

// A run that draws nothing places the same objects, each holding an empty
// drawOnly mesh, as a drawn one holds once it is on the GPU.
TEST_F(RoadsideTest, UndrawnTheSameObjectsStandWithTheirMeshesUnmade) {
  const RoadLook road;
  const std::vector<Theme> kinds = everyKindOfRoadside();
  for (const Theme& t : {kinds[0], kinds[2], kinds[9]}) {  // trees and rocks; cacti; the night city, its windows glowing
    Object& drawn = engine().createObject("Drawn");
    Object& undrawn = engine().createObject("Undrawn");
    addBackdrop(drawn, t, -100.0f, 600.0f, 42);
    addRoadside(drawn, t, road, -100.0f, 600.0f, 42);
    addBackdrop(undrawn, t, -100.0f, 600.0f, 42, false);
    addRoadside(undrawn, t, road, -100.0f, 600.0f, 42, false);
    ASSERT_EQ(drawn.children().size(), undrawn.children().size()) << t.name;
    for (size_t i = 0; i < drawn.children().size(); ++i) {
      const Object& a = *drawn.children()[i];
      const Object& b = *undrawn.children()[i];
      EXPECT_EQ(a.name, b.name) << t.name << " " << i;
      EXPECT_EQ(a.transform.localPosition(), b.transform.localPosition()) << a.name;
      const auto made = a.get<MeshFilter>()->sharedMesh();
      const auto unmade = b.get<MeshFilter>()->sharedMesh();
      ASSERT_TRUE(made && unmade) << a.name;
      EXPECT_FALSE(made->positions.empty()) << a.name;
      EXPECT_EQ(unmade->drawOnly, made->drawOnly) << a.name;
      if (made->drawOnly) {
        EXPECT_TRUE(unmade->released && unmade->positions.empty() && unmade->indices.empty()) << a.name;
      } else {
        EXPECT_EQ(unmade->positions, made->positions) << a.name << ": only drawOnly meshes are left unmade";
      }
    }
    engine().destroy(drawn);
    engine().destroy(undrawn);
    frames(1);
  }
}

}  // namespace
}  // namespace eng::content
