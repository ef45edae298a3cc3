#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "scripts/race/drifting.h"
#include "scripts/track/environment_patching.h"
#include "scripts/track/environment_patchingmul.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The level layout the scenes use: each road section covers the road from
// 1,100 m behind its pivot to 150 m behind it; first pivot at z = 350, the
// second 258 m further on.
constexpr float kCoverFrom = -1100.0f;
constexpr float kCoverTo = -150.0f;
constexpr float kPivot1 = 350.0f;
constexpr float kPivot2 = 608.0f;
constexpr float kDriftPoint = 560.0f;
constexpr float kEndPoint = -150.0f;
constexpr float kRaceStart = 13.0f;   // the countdown ends this long after the first frame
constexpr float kNeedAhead = 400.0f;  // road the player must see ahead, every frame

class Road : public eng::EngineTest {
 protected:
  eng::Object* car = nullptr;
  eng::Object* patch1 = nullptr;
  eng::Object* patch2 = nullptr;
  EnvironmentPatching* road = nullptr;
  EnvironmentPatchingmul* roadmul = nullptr;
  Drifting* drift = nullptr;
  eng::Object* rival = nullptr;

  void build(bool twoPlayer) {
    engine().scenes.add(twoPlayer ? 15 : 5, twoPlayer ? "level11" : "level3", [=, this](eng::Engine& e) {
      eng::Object& roadRoot = e.createObject("Road");
      patch1 = &e.createObject("Patch1", &roadRoot);
      patch1->transform.setLocalPosition({0, 0, kPivot1});
      patch2 = &e.createObject("Patch2", &roadRoot);
      patch2->transform.setLocalPosition({0, 0.01f, kPivot2});
      car = &e.createObject("Car");
      car->tag = "Player";
      car->transform.setPosition({2.5f, 0, 0});
      rival = &e.createObject("Rival");
      rival->tag = "player1";
      eng::Object& looper = e.createObject("Looper");
      if (twoPlayer) {
        roadmul = &looper.add<EnvironmentPatchingmul>();
        roadmul->Patch1 = patch1;
        roadmul->Patch2 = patch2;
      } else {
        drift = &car->add<Drifting>();
        road = &looper.add<EnvironmentPatching>();
        road->Patch1 = patch1;
        road->Patch2 = patch2;
      }
    });
    engine().loadNow(twoPlayer ? 15 : 5);
    frames(1);  // start: Next = Patch2, Current = Patch1, the poll scheduled
  }
  eng::Object* next() const { return road ? road->Next.get() : roadmul->Next.get(); }
  eng::Object* current() const { return road ? road->Current.get() : roadmul->Current.get(); }
  void forward() { road ? road->Forward() : roadmul->Forward(); }
  void setCarZ(float z) { car->transform.setPosition({2.5f, 0, z}); }
  float z(eng::Object* o) const { return o->transform.position().z; }
};

// Whether [lo, hi] lies on the road that the two sections cover.
bool covered(float lo, float hi, float pivotA, float pivotB) {
  float a0 = pivotA + kCoverFrom, a1 = pivotA + kCoverTo;
  float b0 = pivotB + kCoverFrom, b1 = pivotB + kCoverTo;
  if (a0 > b0) {
    std::swap(a0, b0);
    std::swap(a1, b1);
  }
  if (lo < a0) return false;
  float reach = a1;
  if (b0 <= reach) reach = std::max(reach, b1);
  if (hi <= reach) return true;
  return lo >= b0 && hi <= b1;
}

TEST_F(Road, LeapsAtTheTriggerDistancesOneWayBeforeTheDriftAndTheOtherAfter) {
  // The layout as the scene sets it: Next (Patch2) at 608, Current (Patch1)
  // at 350, so the outbound trigger lies at 608 - 605 = 3 and the return
  // trigger at 350 - 570 = -220.
  struct Case {
    bool drifted;
    float carZ;
    bool leaps;
    const char* what;
  };
  const Case cases[] = {
      {false, kPivot2 - 606, false, "606 short of Next: nothing"},
      {false, kPivot2 - 604, true, "604 short of Next: Current leaps 516 ahead"},
      {true, kPivot1 - 569, false, "569 behind Current after the drift: nothing"},
      {true, kPivot1 - 571, true, "571 behind Current after the drift: Next leaps 516 back"},
      {true, kPivot2 - 604, false, "after the drift the outbound rule is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(false);
    eng::Object* n = next();
    eng::Object* cur = current();
    ASSERT_EQ(n, patch2);
    ASSERT_EQ(cur, patch1);
    drift->Drifted = c.drifted;
    setCarZ(c.carZ);
    forward();
    if (!c.leaps) {
      EXPECT_EQ(z(patch1), kPivot1);
      EXPECT_EQ(z(patch2), kPivot2);
      EXPECT_EQ(next(), n);
    } else if (!c.drifted) {
      EXPECT_EQ(z(cur), kPivot1 + 516);  // the section behind now lies ahead
      EXPECT_EQ(z(n), kPivot2);
      EXPECT_EQ(next(), cur);
      EXPECT_EQ(current(), n);
    } else {
      EXPECT_EQ(z(n), kPivot2 - 516);
      EXPECT_EQ(z(cur), kPivot1);
      EXPECT_EQ(next(), cur);
      EXPECT_EQ(current(), n);
    }
  }
}

TEST_F(Road, PollsThreeSecondsAfterTheFirstFrameThenEveryFifthOfASecond) {
  build(false);
  setCarZ(5000);  // far beyond the road: every poll leaps once
  frames(170);    // ~2.85 s
  EXPECT_EQ(z(patch1) + z(patch2), kPivot1 + kPivot2);
  frames(12);  // past 3 s
  EXPECT_EQ(z(patch1) + z(patch2), kPivot1 + kPivot2 + 516);
  frames(12);  // one more period
  EXPECT_EQ(z(patch1) + z(patch2), kPivot1 + kPivot2 + 2 * 516);
  engine().time.setTimeScale(0.0f);  // frozen: the poll waits
  frames(60);
  EXPECT_EQ(z(patch1) + z(patch2), kPivot1 + kPivot2 + 2 * 516);
}

TEST_F(Road, ARemovedCarMovesNothing) {
  build(false);
  setCarZ(5000);
  engine().destroy(*car);
  frames(1);
  forward();
  EXPECT_EQ(z(patch1), kPivot1);
  EXPECT_EQ(z(patch2), kPivot2);
}

TEST_F(Road, TwoPlayerRoadFollowsTheCarInJetAtTheMomentOfTheCall) {
  build(true);
  setCarZ(0);
  rival->transform.setPosition({-2.5f, 0, z(next()) - 604});
  forward();
  EXPECT_EQ(z(patch1), kPivot1);  // the first player's car is far back
  roadmul->Jet = rival;
  forward();
  EXPECT_EQ(z(patch1), kPivot1 + 516);
  EXPECT_EQ(roadmul->Next.get(), patch1);
}

// A race out and back, the car moved every frame as a fast car would drive
// it and the road polled by its own timer: road under the car and 400 m of
// it ahead in every frame.
TEST_F(Road, KeepsRoadUnderAndAheadOfTheCarForAWholeRace) {
  struct Case {
    float accel, topSpeed, turnEnd;  // m/s^2, m/s, the z where the turn stops the car
  };
  const Case cases[] = {{6, 45, 565}, {10, 70, 600}, {14, 95, 640}, {14, 95, 565}, {4, 95, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "accel " << c.accel << " top " << c.topSpeed << " turn end " << c.turnEnd);
    build(false);
    float t = kDt, carZ = 0, v = 0;
    enum { Out, Turning, Back } phase = Out;
    float turnDecel = 0;
    int frame = 0;
    while (carZ > kEndPoint - 50 && frame < 60 * 120) {
      t += kDt;
      ++frame;
      if (t > kRaceStart) {
        if (phase == Out) {
          v = std::min(c.topSpeed, v + c.accel * kDt);
          if (carZ >= kDriftPoint) {
            phase = Turning;
            drift->Drifted = true;
            turnDecel = v * v / (2 * (c.turnEnd - carZ));
          }
        } else if (phase == Turning) {
          v -= turnDecel * kDt;
          if (v <= 0) phase = Back;
        } else {
          v = std::max(-c.topSpeed, v - c.accel * kDt);
        }
      }
      carZ += v * kDt;
      setCarZ(carZ);
      engine().frame(kDt);
      const float p1 = z(patch1), p2 = z(patch2);
      ASSERT_TRUE(covered(carZ, carZ, p1, p2)) << "no road under the car at z " << carZ << ", frame " << frame;
      if (v > 0) {
        ASSERT_TRUE(covered(carZ, carZ + kNeedAhead, p1, p2)) << "z " << carZ << " pivots " << p1 << ", " << p2;
      } else if (v < 0) {
        ASSERT_TRUE(covered(carZ - kNeedAhead, carZ, p1, p2)) << "z " << carZ << " pivots " << p1 << ", " << p2;
      }
    }
    EXPECT_EQ(phase, Back);
    EXPECT_LE(carZ, kEndPoint);
  }
}

}  // namespace
