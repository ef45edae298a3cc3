// The physics and the vehicle package in a race world: two cars at full
// throttle, the two road sections and the race's four trigger volumes.
//
// BM_RaceStepAgainstBare times one fixed step through PhysicsWorld (transform
// sync, the two car models with their wheel rays, the Bullet step, contacts
// and trigger reports) against two bare Bullet worlds of the same bodies:
// one that only steps, and one that also casts the same eight wheel rays
// with Bullet's own ray test. The three are timed in interleaved blocks and
// compared by their medians, so a busy machine slows all three alike. The
// cars are brought back to the start line well before the road ends, and
// the race side checks that all eight wheels touch the road on every timed
// step: a car in free fall has no contacts and would make the step look
// cheap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "bench/figures.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/dyno_rig.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/state/roster.h"
#include "tools/dyno_race.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kCarLayer = 8;
constexpr float kLanes[2] = {2.5f, -2.5f};
// The road sections (centre z, length): together they run from z = -750 to
// z = 458. The cars go back to z = 0 at kWrapZ, a car length and more
// before the road's end.
constexpr float kSections[2][2] = {{-275.0f, 950.0f}, {-17.0f, 950.0f}};
constexpr float kWrapZ = 420.0f;
constexpr float kTriggers[4][2] = {{560.0f, 6.0f}, {900.0f, 6.0f}, {-130.0f, 4.0f}, {-150.0f, 4.0f}};
// The car model's suspension travel: its wheel rays run this far plus the
// wheel's radius down from the hardpoints.
constexpr float kTravel = 0.28f;

using Clock = std::chrono::steady_clock;

struct RaceWorld {
  eng::Engine engine;
  std::vector<eng::VehicleController*> cars;

  RaceWorld() {
    eng::PhysicsWorld& w = eng::PhysicsWorld::of(engine);
    w.setLayersCollide(kCarLayer, kCarLayer, false);
    for (int i = 0; i < 2; ++i) {
      eng::Object& road = engine.createObject("Road");
      road.transform.setPosition({0.0f, -0.5f - 0.01f * static_cast<float>(i), kSections[i][0]});
      road.add<eng::BoxCollider>().size = glm::vec3(14.0f, 1.0f, kSections[i][1]);
    }
    for (const auto& t : kTriggers) {
      eng::Object& o = engine.createObject("Trigger");
      o.transform.setPosition({0.0f, 1.0f, t[0]});
      auto& box = o.add<eng::BoxCollider>();
      box.isTrigger = true;
      box.size = glm::vec3(12.0f, 3.0f, t[1]);
    }
    for (int i = 0; i < 2; ++i) {
      eng::Object& car = engine.createObject("Car");
      car.transform.setPosition({kLanes[i], 0.0f, 0.0f});
      eng::VehicleController& vc = eng::addVehicle(car, roster::spec(i * 9));
      auto* rb = car.get<eng::Rigidbody>();
      rb->layer = kCarLayer;
      rb->constraints = eng::kFreezePositionX | eng::kFreezeRotationY;
      vc.autoGearbox = true;
      vc.throttle = 1.0f;
      cars.push_back(&vc);
    }
    for (int i = 0; i < 30; ++i) engine.frame(kStep);  // starts, settles on the springs
  }

  btRigidBody& body(int car) { return *cars[car]->object().get<eng::Rigidbody>()->bulletBody(); }
};

// The race side: PhysicsWorld's step and its reports, as the frame runs them.
struct EngineStep {
  RaceWorld world;
  long offRoad = 0;  // wheels without contact over the timed steps

  void step() {
    eng::PhysicsWorld& w = eng::PhysicsWorld::of(world.engine);
    w.physicsStep(kStep);
    w.afterPhysicsStep();
    for (eng::VehicleController* vc : world.cars) {
      for (int i = 0; i < eng::VehicleModel::kWheels; ++i) offRoad += vc->model().wheel(i).grounded ? 0 : 1;
      eng::Transform& t = vc->transform();
      if (t.position().z > kWrapZ) t.setPosition({t.position().x, t.position().y, 0.0f});
    }
  }
};

// Bullet's closest-hit ray that, like the car model's, skips the car itself.
struct SkipSelf : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject* s)
      : ClosestRayResultCallback(from, to), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
};

// The same Bullet world stepped bare: the cars' bodies held at their ride
// height (no gravity, as if on their springs) and moving at race speed, and
// nothing of ours around the step: no sync, no tyre forces, no reports. With
// rays, each car also casts its four wheel rays through
// btCollisionWorld::rayTest, from the hardpoints the car model uses.
struct BareStep {
  RaceWorld world;
  bool rays;
  long hits = 0, casts = 0;

  explicit BareStep(bool withRays) : rays(withRays) {
    for (int c = 0; c < 2; ++c) {
      btRigidBody& b = world.body(c);
      b.setGravity(btVector3(0, 0, 0));
      b.setLinearVelocity(btVector3(0, 0, 60));
      b.setAngularVelocity(btVector3(0, 0, 0));
    }
  }

  void castWheelRays(int car) {
    const eng::VehicleModel& m = world.cars[car]->model();
    const eng::CarSpec& s = m.spec();
    const btTransform& pose = world.body(car).getCenterOfMassTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const float hardpoint = s.wheelRadius + kTravel - m.centerOfMass().y;
    for (int i = 0; i < eng::VehicleModel::kWheels; ++i) {
      const glm::vec3 c = m.wheel(i).center;
      const btVector3 from = pose * btVector3(c.x, hardpoint, c.z - m.centerOfMass().z);
      const btVector3 to = from - up * (kTravel + s.wheelRadius);
      SkipSelf cb(from, to, &world.body(car));
      cb.m_collisionFilterMask = eng::PhysicsWorld::of(world.engine).layerMask(kCarLayer);
      cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      eng::PhysicsWorld::of(world.engine).bullet().rayTest(from, to, cb);
      ++casts;
      hits += cb.hasHit() ? 1 : 0;
    }
  }

  void step() {
    if (rays)
      for (int c = 0; c < 2; ++c) castWheelRays(c);
    eng::BulletWorld::stepExactly(eng::PhysicsWorld::of(world.engine).bullet(), kStep);
    for (int c = 0; c < 2; ++c) {
      btRigidBody& b = world.body(c);
      btTransform t = b.getWorldTransform();
      if (t.getOrigin().z() > kWrapZ) {
        t.getOrigin().setZ(0);
        b.setWorldTransform(t);
      }
    }
  }
};

template <class World>
double nanosecondsPerStep(World& w, int steps) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < steps; ++i) w.step();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / steps;
}

void BM_RaceStepAgainstBare(benchmark::State& state) {
  eng::Log::setQuiet(true);
  constexpr int kBlocks = 41, kBlockSteps = 400;
  EngineStep race;
  BareStep bare(false), bareRays(true);
  // Warm: caches, the broadphase's trees, the cars up to speed.
  nanosecondsPerStep(race, 500);
  nanosecondsPerStep(bare, 500);
  nanosecondsPerStep(bareRays, 500);
  race.offRoad = 0;
  bareRays.hits = bareRays.casts = 0;
  std::vector<double> raceNs, bareNs, raysNs;
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      raceNs.push_back(nanosecondsPerStep(race, kBlockSteps));
      bareNs.push_back(nanosecondsPerStep(bare, kBlockSteps));
      raysNs.push_back(nanosecondsPerStep(bareRays, kBlockSteps));
    }
  }
  if (race.offRoad > 0) {
    state.SkipWithError("a wheel left the road during the timed steps");
    return;
  }
  const double r = bench::median(raceNs), b = bench::median(bareNs), br = bench::median(raysNs);
  state.counters["race_ns"] = r;
  state.counters["bare_ns"] = b;
  state.counters["bare_rays_ns"] = br;
  state.counters["ratio_to_bare"] = r / b;
  state.counters["ratio_to_bare_rays"] = r / br;
  bench::recordFigure("physics.ratio_to_bare_rays", r / br);
  bench::recordFigure("physics.ratio_to_bare", r / b);
  bench::recordFigure("physics.race_us", r / 1000.0);
  // Untouched by the game's code: how fast this host ran in this run (its
  // speed swings by up to two times from one minute to the next).
  bench::recordFigure("physics.bare_us", b / 1000.0);
  state.counters["bare_ray_hits"] = static_cast<double>(bareRays.hits) / std::max(1L, bareRays.casts);
}
BENCHMARK(BM_RaceStepAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dyno over the ten cars, as `dragrace --dyno` runs it.
void BM_DynoRoster(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < roster::kCarCount; ++i) {
      eng::DynoFigures f = tools::measureCar(roster::spec(i));
      benchmark::DoNotOptimize(f);
    }
  }
}
BENCHMARK(BM_DynoRoster)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
