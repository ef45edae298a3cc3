#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "scripts/race/drifting.h"
#include "scripts/race/opponent_drifting.h"
#include "scripts/track/positionsing.h"
#include "scripts/track/positionsingmul.h"

namespace {

constexpr float kLeftEnd = -529.0f;  // the markers start at the bar's left end
constexpr float kStartAngle = 20.0f;

float single(float z) { return kLeftEnd + (z + 167.0f) / 786.0f * 1041.0f; }
float twoPlayer(float z) { return kLeftEnd + (z + 167.0f) / 612.0f * 1041.0f; }

class ProgressBar : public eng::EngineTest {
 protected:
  eng::Object* car = nullptr;
  eng::Object* pic = nullptr;
  Drifting* drf = nullptr;
  OpponentDrifting* opdrf = nullptr;

  // A car tagged `tag` with both drift behaviours and a marker.
  template <class Marker>
  void build(const std::string& tag, int index = 5, const char* scene = "level3") {
    engine().scenes.add(index, scene, [=, this](eng::Engine& e) {
      eng::Object& bar = e.createObject("Bar");
      pic = &e.createObject("Pic", &bar);
      pic->transform.setLocalPosition({kLeftEnd, 30, 0});
      pic->transform.setLocalEulerAngles({0, kStartAngle, 0});  // the mirror sets 180, it does not add it
      car = &e.createObject("Car");
      car->tag = tag;
      drf = &car->add<Drifting>();
      opdrf = &car->add<OpponentDrifting>();
      car->add<Marker>().Pic = pic;
    });
    engine().loadNow(index);
  }
  void frameAt(float z) {
    car->transform.setPosition({2.5f, 0, z});
    engine().frame(1.0f / 60.0f);
  }
  float x() const { return pic->transform.localPosition().x; }
  float y() const { return pic->transform.localPosition().y; }
  float heading() const { return pic->transform.localEulerAngles().y; }
};

// One race for each car: out past the bar's end, the drift, back past its
// start. The stops look at the marker before the frame's move.
TEST_F(ProgressBar, MarkerRunsOutStopsAndAfterTheDriftRunsBackMirrored) {
  struct Step {
    float z;
    bool drifted;
    float x;
    float heading;
  };
  const Step race[] = {
      {-167, false, kLeftEnd, kStartAngle},
      {0, false, single(0), kStartAngle},
      {600, false, single(600), kStartAngle},  // just short of the end (x 486.8)
      {700, false, single(700), kStartAngle},  // passes 512 by one step and stays there
      {800, false, single(700), kStartAngle},
      {750, true, single(750), 180},  // the drift frame: jumps to the car and is mirrored
      {0, true, single(0), 180},
      {-200, true, single(-200), 180},  // passes -529 by one step
      {-100, true, single(-200), 180},  // and stays there
  };
  for (const char* tag : {"Player", "Opponent"}) {
    SCOPED_TRACE(tag);
    build<positionsing>(tag);
    const bool player = std::string(tag) == "Player";
    for (const Step& s : race) {
      SCOPED_TRACE(testing::Message() << "z " << s.z);
      (player ? drf->Drifted : opdrf->Drifted) = s.drifted;
      frameAt(s.z);
      EXPECT_NEAR(x(), s.x, 1e-3f);
      EXPECT_EQ(y(), 30.0f);
      EXPECT_NEAR(heading(), s.heading, 1e-3f);
    }
    // The mirror is set once, not added again.
    pic->transform.setLocalEulerAngles({0, 90, 0});
    frameAt(-300);
    EXPECT_NEAR(heading(), 90.0f, 1e-3f);
  }
}

TEST_F(ProgressBar, WatchesOnlyTheDriftOfItsOwnKindOfCar) {
  // The player's marker ignores an opponent drift flag on the same object,
  // and a carrier with neither tag follows the opponent's flag as the scene
  // set it.
  build<positionsing>("Player");
  opdrf->Drifted = true;
  frameAt(0);
  EXPECT_NEAR(heading(), kStartAngle, 1e-3f);
  build<positionsing>("Untagged");
  frameAt(0);
  EXPECT_NEAR(heading(), kStartAngle, 1e-3f);  // Opdrf not set in the scene: never mirrored
  car->get<positionsing>()->Opdrf = opdrf;
  opdrf->Drifted = true;
  frameAt(0);
  EXPECT_NEAR(heading(), 180.0f, 1e-3f);
}

TEST_F(ProgressBar, TwoPlayerMarkerOnlyMovesForward) {
  build<positionsingmul>("Player", 15, "level11");
  drf->Drifted = true;
  const struct {
    float z, x;
  } race[] = {{0, twoPlayer(0)}, {400, twoPlayer(400)}, {500, twoPlayer(500)}, {0, twoPlayer(500)}};
  for (auto s : race) {
    frameAt(s.z);
    EXPECT_NEAR(x(), s.x, 1e-3f) << "z " << s.z;
    EXPECT_NEAR(heading(), kStartAngle, 1e-3f);
  }
}

}  // namespace
