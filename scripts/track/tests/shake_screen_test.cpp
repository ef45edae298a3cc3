/*
 * Checks when the camera rig trembles and that a tremble can be repeated. The fixture loads a
 * small scene with a car and a rig under it, and tremble runs frames and collects the rig's local
 * z. One test walks a table of speeds and race flags; the other compares runs under different
 * seeds. load has to come first in a test, as it fills the pointers the other helpers use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/race/game_mnger.h"
#include "scripts/track/shake_screen.h"

namespace {

constexpr float kParked = 0.123f;  // the rig's local z before a frame

class Shake : public eng::EngineTest {
 protected:
  eng::VehicleController* vc = nullptr;
  eng::Object* rig = nullptr;
  ShakeScreen* shake = nullptr;

  void load() {
    engine().scenes.add(5, "level3", [this](eng::Engine& e) {
      // A controller with no body: the package then publishes no speed of
      // its own and the test sets it, exactly on the 75 km/h edge.
      eng::Object& car = e.createObject("PlayerCar");
      car.tag = "Player";
      vc = &car.add<eng::VehicleController>();
      rig = car.createChild("CameraRig");
      rig->transform.setLocalPosition({6.1f, 1.4f, kParked});
      shake = &rig->add<ShakeScreen>();
    });
    engine().loadNow(5);
  }
  void setSpeed(float kmh) { vc->speedKmh = kmh; }
  // The rig's local z over n frames, parked at kParked before each.
  std::vector<float> tremble(int n) {
    std::vector<float> zs;
    for (int i = 0; i < n; ++i) {
      // Parking before each frame means that a z still equal to kParked shows the rig was left
      // alone in that frame.
      rig->transform.setLocalPosition({6.1f, 1.4f, kParked});
      engine().frame(1.0f / 60.0f);
      EXPECT_EQ(rig->transform.localPosition().x, 6.1f);
      EXPECT_EQ(rig->transform.localPosition().y, 1.4f);
      zs.push_back(rig->transform.localPosition().z);
    }
    return zs;
  }
};

TEST_F(Shake, TremblesAboveSeventyFiveKmhUnlessDriftingEitherRacePausedFailedOrFrozen) {
  struct Case {
    float kmh;
    bool drftng, paused, failed, frozen, twoPlayerPaused;
    bool shakes;
    const char* what;
  };
  // The rows with a blocking condition run at 120 km/h, well above the threshold, so low speed
  // cannot be what stops the tremble.
  const Case cases[] = {
      {75, false, false, false, false, false, false, "exactly 75 km/h"},
      {76, false, false, false, false, false, true, "76 km/h"},
      {120, true, false, false, false, false, false, "during the drift"},
      {120, false, true, false, false, false, false, "race paused"},
      {120, false, false, true, false, false, false, "mission failed"},
      {120, false, false, false, true, false, false, "time scale 0"},
      {120, false, false, false, false, true, false, "two-player race paused (a stale flag counts too)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    frames(1);  // finds the player's car
    // load never sets rc, so a match here shows that the script found the controller itself.
    EXPECT_EQ(shake->rc.get(), vc);
    setSpeed(c.kmh);
    // Each condition is written for every row, so no flag or time scale carries over from the row
    // before.
    shake->drftng = c.drftng;
    GameMnger::p = c.paused;
    GameMnger::mf = c.failed;
    GameMngermul::p = c.twoPlayerPaused;
    engine().time.setTimeScale(c.frozen ? 0.0f : 1.0f);
    float widest = 0;
    int moved = 0;
    for (float z : tremble(200)) {
      EXPECT_LE(std::fabs(z), 0.7f);
      widest = std::fmax(widest, std::fabs(z));
      moved += z != kParked;
    }
    if (c.shakes) {
      EXPECT_EQ(moved, 200);
      EXPECT_GT(widest, 0.6f);  // the full 0.7 units of tremble, not a fraction of it
    } else {
      EXPECT_EQ(moved, 0);
    }
  }
}

TEST_F(Shake, DrawsFromTheEngineGeneratorSoASeedRepeatsTheTremble) {
  load();
  frames(1);
  setSpeed(100);
  engine().random.seed(7);
  const std::vector<float> first = tremble(20);
  // Seeding again puts the generator back where the first run began; the other seed further down
  // shows that the values do depend on it.
  engine().random.seed(7);
  EXPECT_EQ(tremble(20), first);
  engine().random.seed(8);
  EXPECT_NE(tremble(20), first);
}

}  // namespace
