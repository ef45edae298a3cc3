// The same race run twice in one process gives the same race to the last
// bit: nothing of the first run (the fixed-step phase, the clock's
// precision, the physics world, the random generator) may reach the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/level_scene.h"
#include "scripts/race/game_mnger.h"

namespace {

// One frame of a race: where both cars are and which way they face.
struct CarsAt {
  glm::vec3 player, opponent;
  glm::quat playerTurn, opponentTurn;
  bool operator==(const CarsAt& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class Determinism : public eng::EngineTest {
 protected:
  Determinism() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  ~Determinism() override { eng::Prefs::setCurrent(nullptr); }

  // "level1" from its load to the result, the gear-up control tapped at the
  // same engine speed every time, as a player who shifts well would.
  std::vector<CarsAt> race() {
    engine().time.setTimeScale(1.0f);  // as the result panel's replay does
    engine().scenes.load("level1");
    std::vector<CarsAt> frames;
    for (int n = 0; n < 5000; ++n) {
      engine().frame(1.0f / 60.0f);
      if (GameMnger::mc || GameMnger::mf) break;
      eng::Object* player = engine().findWithTag("Player");
      eng::Object* opponent = engine().findWithTag("Opponent");
      if (!player || !opponent) {
        ADD_FAILURE() << "the cars are missing at frame " << n;
        break;
      }
      auto* vc = player->get<eng::VehicleController>();
      if (vc && !vc->isShifting && vc->rpm >= 6000.0f)
        if (auto* up = engine().findObjectOfType<eng::GearUpButton>()) up->press();
      frames.push_back({player->transform.position(), opponent->transform.position(), player->transform.rotation(),
                        opponent->transform.rotation()});
    }
    return frames;
  }

  eng::Prefs store_;
};

TEST_F(Determinism, TheSameRaceTwiceInOneProcessMatchesFrameByFrame) {
  const std::vector<CarsAt> first = race();
  ASSERT_TRUE(GameMnger::mc || GameMnger::mf) << "the first race came to its result";
  ASSERT_GT(first.size(), 2000u) << "a whole race, out and back";
  // Another level between, left in mid-race off the physics step's rhythm:
  // other bodies, other timed calls, another clock.
  engine().time.setTimeScale(1.0f);
  engine().scenes.load("level4");
  frames(905);
  const std::vector<CarsAt> second = race();
  for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    if (first[i] == second[i]) continue;
    ADD_FAILURE() << "the races part at frame " << i << ": player z " << first[i].player.z << " vs "
                  << second[i].player.z << ", opponent z " << first[i].opponent.z << " vs " << second[i].opponent.z;
    break;
  }
  EXPECT_EQ(second.size(), first.size()) << "the second race took another number of frames";
}

}  // namespace
