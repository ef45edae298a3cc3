// The physics and the vehicle package in a race world: two cars at full
// throttle, the two road sections and the race's four trigger volumes. The
// cost of one fixed step through PhysicsWorld (transform sync, the two car
// models with their wheel rays, the Bullet step, contacts and trigger
// reports) against a bare Bullet step of the same bodies, as a ratio; and
// the wall time of the dyno over the whole roster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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
constexpr float kWrapZ = 500.0f;  // cars go back to the start line here: they stay on the road
// The road sections (centre z, length) and the triggers (z, depth).
constexpr float kSections[2][2] = {{-275.0f, 950.0f}, {-17.0f, 950.0f}};
constexpr float kTriggers[4][2] = {{560.0f, 6.0f}, {900.0f, 6.0f}, {-130.0f, 4.0f}, {-150.0f, 4.0f}};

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

  void step() {
    eng::PhysicsWorld& w = eng::PhysicsWorld::of(engine);
    w.physicsStep(kStep);
    w.afterPhysicsStep();
    for (eng::VehicleController* vc : cars) {
      eng::Transform& t = vc->transform();
      if (t.position().z > kWrapZ) t.setPosition({t.position().x, t.position().y, 0.0f});
    }
  }
};

// The same Bullet world stepped bare: the cars' bodies held at their ride
// height (no gravity, as if on their springs) and moving at race speed, and
// nothing of ours around the step: no sync, no wheel rays, no tyre forces,
// no reports.
struct BareStep {
  RaceWorld& race;
  explicit BareStep(RaceWorld& r) : race(r) {
    for (eng::VehicleController* vc : race.cars) {
      btRigidBody* b = vc->object().get<eng::Rigidbody>()->bulletBody();
      b->setGravity(btVector3(0, 0, 0));
      b->setLinearVelocity(btVector3(0, 0, 60));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  void step() {
    eng::BulletWorld::stepExactly(eng::PhysicsWorld::of(race.engine).bullet(), kStep);
    for (eng::VehicleController* vc : race.cars) {
      btRigidBody* b = vc->object().get<eng::Rigidbody>()->bulletBody();
      btTransform t = b->getWorldTransform();
      if (t.getOrigin().z() > kWrapZ) {
        t.getOrigin().setZ(0);
        b->setWorldTransform(t);
      }
    }
  }
};

template <class World>
double nanosecondsPerStep(World& w, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) w.step();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / steps;
}

void BM_RaceWorldFixedStep(benchmark::State& state) {
  eng::Log::setQuiet(true);
  double bareNs = 0.0;
  {
    RaceWorld other;
    BareStep bare(other);
    nanosecondsPerStep(bare, 500);  // warm
    bareNs = nanosecondsPerStep(bare, 20000);
  }
  RaceWorld race;
  for (auto _ : state) race.step();
  const auto timed = state.iterations();
  // The ratio from a separate timed run of the same length, so both sides
  // are measured the same way.
  const double raceNs = nanosecondsPerStep(race, 20000);
  state.counters["bare_bullet_ns"] = bareNs;
  state.counters["race_ns"] = raceNs;
  state.counters["ratio_to_bare"] = raceNs / bareNs;
  state.SetItemsProcessed(timed);
}
BENCHMARK(BM_RaceWorldFixedStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  RaceWorld race;
  BareStep bare(race);
  for (auto _ : state) bare.step();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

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
