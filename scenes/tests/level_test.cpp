// The level scenes as a whole: what each holds, the car-strength warning
// against the level table, and the endless road through whole races.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/core/testing.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tools/balance.h"
#include "scripts/car/car_sounds.h"
#include "scenes/level_scene.h"
#include "scripts/state/levels.h"
#include "scenes/road.h"
#include "scripts/state/roster.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/car_selector.h"
#include "scripts/race/drifting.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"

namespace {

class Levels : public eng::EngineTest {
 protected:
  Levels() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  ~Levels() override { eng::Prefs::setCurrent(nullptr); }

  void load(const LevelSpec& level, int car) {
    store_.setInt("currentcar", car);
    engine().loadNow(scenes::levelIndex(level.number));
  }

  eng::Prefs store_;
};

TEST_F(Levels, EachHoldsTheRosterInOrderWithOnlyTheChosenCarActive) {
  for (const LevelSpec& level : levelTable()) {
    SCOPED_TRACE(level.scene);
    const int chosen = level.number % roster::kCarCount;
    load(level, chosen);
    EXPECT_EQ(engine().scenes.activeName(), level.scene);
    auto* chooser = engine().findObjectOfType<carselector>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->cars.size(), static_cast<size_t>(roster::kCarCount));
    for (int i = 0; i < roster::kCarCount; ++i) {
      eng::Object* car = chooser->cars[static_cast<size_t>(i)].get();
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->name, roster::kCars[i].key);
      EXPECT_EQ(car->tag, "Player");
      EXPECT_EQ(car->activeSelf(), i == chosen);
    }
    eng::Object* player = engine().findWithTag("Player");
    eng::Object* opponent = engine().findWithTag("Opponent");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(player->name, roster::kCars[chosen].key);
    EXPECT_FLOAT_EQ(player->transform.position().x, track::kPlayerLaneX);
    EXPECT_FLOAT_EQ(opponent->transform.position().x, track::kOpponentLaneX);
    // The opponent's strength is the level table's.
    auto* vc = opponent->get<eng::VehicleController>();
    EXPECT_TRUE(vc->opponentCar);
    EXPECT_FLOAT_EQ(vc->spec.peakTorque, roster::spec(level.opponentCar).peakTorque * level.opponentPower);
    // Both start locked in their lanes and on their heading.
    for (eng::Object* car : {player, opponent})
      EXPECT_EQ(car->get<eng::Rigidbody>()->constraints, eng::kFreezePositionX | eng::kFreezeRotationY);
    EXPECT_NE(player->child("GameObject"), nullptr) << "the child the finish line hides";
  }
}

// The level table names the weakest car that passes; the race manager's
// warning must let exactly that car and the stronger ones through.
TEST_F(Levels, TheWarningStopsJustTheCarsBelowTheWeakestThatPasses) {
  for (const LevelSpec& level : levelTable()) {
    for (int car : {level.weakestPassingCar - 1, level.weakestPassingCar}) {
      if (car < 0) continue;
      SCOPED_TRACE(std::string(level.scene) + " car " + std::to_string(car));
      load(level, car);
      frames(130);  // past the check at 2 s
      auto* manager = engine().findObjectOfType<GameMnger>();
      ASSERT_NE(manager, nullptr);
      EXPECT_EQ(manager->Risk->activeSelf(), car < level.weakestPassingCar);
      engine().time.setTimeScale(1.0f);
    }
  }
}


// A stored "currentcar" outside the roster races the first car, and the
// car-strength warning judges that car, not the stored number: 15 in
// "level4" is the starter car, too weak there. The fallback is logged once.
TEST_F(Levels, AStoredCarOutsideTheRosterRacesAndIsJudgedAsTheFirstCar) {
  for (int stored : {15, -3}) {
    for (int number : {4, 10}) {
      const LevelSpec& level = *levelByNumber(number);
      SCOPED_TRACE(std::string(level.scene) + " with \"currentcar\" " + std::to_string(stored));
      engine().time.setTimeScale(1.0f);
      eng::LogCapture log;
      load(level, stored);
      frames(1);
      eng::Object* player = engine().findWithTag("Player");
      ASSERT_NE(player, nullptr);
      EXPECT_EQ(player->name, roster::kCars[0].key);
      frames(static_cast<int>(2.1f * 60.0f));
      auto* manager = engine().findObjectOfType<GameMnger>();
      ASSERT_NE(manager, nullptr);
      EXPECT_TRUE(manager->Risk->activeSelf()) << "the warning judges the car that races";
      EXPECT_EQ(engine().time.timeScale(), 0.0f);
      const auto& lines = log.lines();
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.find("\"currentcar\"") != std::string::npos; }),
                1);
    }
  }
}

// Every sound effect of a race reads the stored "sound" the same way: a store
// that never saw the menu is silent throughout (the countdown, the cars and
// the clicks alike), a stored level is heard as stored, and one above full
// volume is held at full volume.
TEST_F(Levels, EverySoundEffectFollowsTheOneStoredLevel) {
  struct Case {
    bool stored;
    float value;
    float heard;
  };
  const Case cases[] = {{false, 0.0f, 0.0f}, {true, 0.4f, 0.4f}, {true, 3.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(c.value) : std::string("missing"));
    if (c.stored) store_.setFloat("sound", c.value);
    load(*levelByNumber(1), 0);
    frames(1);
    auto* countdown = engine().findPath("Canvas/StartCounter")->get<eng::AudioSource>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FLOAT_EQ(countdown->volume, c.heard);
    auto* engineSound = engine().findWithTag("Player")->get<CarSounds>()->engineSource.get();
    ASSERT_NE(engineSound, nullptr);
    if (c.heard == 0.0f) EXPECT_EQ(engineSound->volume, 0.0f);
    else EXPECT_GT(engineSound->volume, 0.0f);
    // The pause control clicks first; the click is a one-shot at the camera.
    eng::findOp(*engine().findObjectOfType<GameMnger>(), "pause")();
    eng::Object* click = engine().findPath("One shot audio");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->get<eng::AudioSource>()->volume, c.heard);
    engine().time.setTimeScale(1.0f);
  }
}

// Each car sounds its engine at the pitch of its revs, and the player's
// tyres scream through the turn.
TEST_F(Levels, TheEnginesFollowTheRevsAndTheTyresScreamInTheTurn) {
  float idlePitch = -1.0f, racingPitch = -1.0f, opponentRacing = -1.0f;
  bool enginesPlayed = true, screamed = false, quietOutbound = true;
  tools::RaceSetup setup;
  setup.eachFrame = [&](eng::Engine& e) {
    eng::Object* player = e.findWithTag("Player");
    eng::Object* opponent = e.findWithTag("Opponent");
    if (!player || !opponent) return;
    auto* mine = player->get<CarSounds>();
    auto* theirs = opponent->get<CarSounds>();
    auto* vc = player->get<eng::VehicleController>();
    enginesPlayed = enginesPlayed && mine->engineSource->isPlaying() && theirs->engineSource->isPlaying();
    if (!AutoRace::st && idlePitch < 0.0f) idlePitch = mine->engineSource->pitch;
    if (vc->rpm > 6000.0f && racingPitch < 0.0f) racingPitch = mine->engineSource->pitch;
    if (opponent->get<eng::VehicleController>()->rpm > 6000.0f) opponentRacing = theirs->engineSource->pitch;
    auto* drift = player->get<Drifting>();
    if (drift->DriftStart && mine->screechSource->isPlaying()) screamed = true;
    if (!drift->Drifted && mine->screechSource->isPlaying()) quietOutbound = false;
  };
  tools::playRace(engine(), *levelByNumber(3), setup);
  EXPECT_TRUE(enginesPlayed);
  EXPECT_GT(idlePitch, 0.0f);
  EXPECT_GT(racingPitch, idlePitch * 1.5f) << "the pitch climbs with the revs";
  EXPECT_GT(opponentRacing, idlePitch * 1.5f);
  EXPECT_TRUE(screamed);
  EXPECT_TRUE(quietOutbound) << "no screech on the straight";
}

// Where the two road sections lie at this moment: one stretch of road when
// they overlap (they always should).
struct Coverage {
  float from, to;
};
Coverage roadAround(eng::Engine& engine) {
  const eng::Object* a = engine.findPath("Road/Patch1");
  const eng::Object* b = engine.findPath("Road/Patch2");
  const float za = a->transform.position().z, zb = b->transform.position().z;
  const float lo = std::min(za, zb), hi = std::max(za, zb);
  // The two as one stretch only while the nearer one reaches the further one's start.
  if (lo + track::kSectionTo < hi + track::kSectionFrom) return {hi + track::kSectionFrom, hi + track::kSectionTo};
  return {lo + track::kSectionFrom, hi + track::kSectionTo};
}

// In every frame of a whole race, out and back, each car has road under it
// and at least 400 m of it ahead of where it faces, until it has run its
// race to the end point.
TEST_F(Levels, TheRoadNeverRunsOutUnderEitherCar) {
  constexpr float kAhead = 400.0f;
  struct Case {
    int level, car;
  };
  // The slowest car against a slow opponent, the fastest car (furthest and
  // fastest out), and the slowest car far behind a hypercar.
  const Case cases[] = {{1, 0}, {1, 9}, {10, 0}};
  for (const Case& c : cases) {
    const LevelSpec& level = *levelByNumber(c.level);
    SCOPED_TRACE(std::string(level.scene) + " with " + std::string(roster::kCars[c.car].key));
    int frames = 0, failures = 0;
    tools::RaceSetup setup;
    setup.car = c.car;
    setup.eachFrame = [&](eng::Engine& e) {
      ++frames;
      const Coverage road = roadAround(e);
      for (const char* tag : {"Player", "Opponent"}) {
        eng::Object* car = e.findWithTag(tag);
        if (!car || failures > 3) continue;
        const float z = car->transform.position().z;
        const bool outbound = car->transform.forward().z >= 0.0f;
        if (!outbound && z < track::kEndPointZ) continue;  // home
        const bool under = z >= road.from && z <= road.to;
        const float ahead = outbound ? road.to - z : z - road.from;
        if (!under || ahead < kAhead) {
          ++failures;
          ADD_FAILURE() << tag << " at z " << z << (outbound ? " facing out" : " facing back") << ", road "
                        << road.from << ".." << road.to << ", frame " << frames;
        }
      }
    };
    const tools::RaceOutcome out = tools::playRace(engine(), level, setup);
    EXPECT_NE(out.result, tools::RaceOutcome::Result::Timeout);
    EXPECT_GT(out.playerFurthest, track::kDriftPointZ) << "the race went out to the turn";
    EXPECT_GT(frames, 1500) << "a whole race";
  }
}

}  // namespace

namespace {

// By the start line the drum rolls into the crate and dents it where it hit:
// the face toward the road goes in, the far face stays, and the crate's
// mesh asset (shared by every level) is left as it was.
// The first road section's surface lies under the second's where they
// overlap and is left undrawn there: in every frame of a race, out and
// back, the stretch it leaves out is exactly the two sections' overlap,
// wherever they have leapt (more would leave a hole in the road).
TEST_F(Levels, TheLowerRoadSectionIsLeftUndrawnOnlyUnderTheUpperOne) {
  int frames = 0, covered = 0, moves = 0;
  float lastFrom = 0.0f;
  tools::RaceSetup setup;
  setup.eachFrame = [&](eng::Engine& e) {
    ++frames;
    const float lower = e.findPath("Road/Patch1")->transform.position().z;
    const float upper = e.findPath("Road/Patch2")->transform.position().z;
    const eng::Object* surface = e.findPath("Road/Patch1/Surface");
    const auto* look = surface->get<eng::MeshRenderer>();
    const float start = surface->transform.position().z;
    const float from = start + look->coveredFrom, to = start + look->coveredTo;
    const float overlapFrom = std::max(lower, upper) + track::kSectionFrom;
    const float overlapTo = std::min(lower, upper) + track::kSectionTo;
    if (overlapTo <= overlapFrom) {
      EXPECT_LE(to, from) << "frame " << frames << ": apart, nothing is left undrawn";
      return;
    }
    ++covered;
    EXPECT_NEAR(from, overlapFrom, 1e-2f) << "frame " << frames;
    EXPECT_NEAR(to, overlapTo, 1e-2f) << "frame " << frames;
    if (covered > 1 && from != lastFrom) ++moves;
    lastFrom = from;
  };
  tools::playRace(engine(), *levelByNumber(1), setup);
  EXPECT_GT(covered, frames / 2);
  EXPECT_GE(moves, 2) << "the stretch follows the leaps out and back";
}

// A headless run leaves the scenery's drawn-only meshes unmade; the next
// load that draws makes them.
TEST_F(Levels, TheSceneryIsMadeOnlyForARunThatDraws) {
  auto roadsideVertices = [&] {
    size_t n = 0, pieces = 0;
    for (const auto& o : engine().allRoots())
      if (o->name == "Scenery")
        for (eng::MeshFilter* f : o->getAllInChildren<eng::MeshFilter>())
          if (f->object().name == "Roadside") {
            n += f->sharedMesh()->positions.size();
            ++pieces;
          }
    EXPECT_GT(pieces, 0u);
    return n;
  };
  engine().app.drawsFrames = false;
  load(*levelByNumber(2), 0);  // another level first: nothing of level 1 is left to reuse
  load(*levelByNumber(1), 0);
  EXPECT_EQ(roadsideVertices(), 0u) << "nothing draws it, so nothing makes it";
  engine().app.drawsFrames = true;
  load(*levelByNumber(1), 0);
  EXPECT_GT(roadsideVertices(), 0u) << "a run that draws sees the roadside";
}

// A level keeps its scenery and road strip for a replay of itself; any
// other scene that comes next, a menu or another level, finds them gone by
// the time it is built.
TEST_F(Levels, TheKeptSceneryAndRoadGoWhenAnotherSceneComesAndStayForAReplay) {
  constexpr int kMenuLike = 900;
  engine().scenes.add(kMenuLike, "menuLike", [](eng::Engine& e) { e.createObject("Menu"); });
  auto kept = [&] {
    std::vector<std::weak_ptr<const eng::MeshData>> meshes;
    for (const char* root : {"Scenery/Land", "Road/Patch1"})
      if (eng::Object* o = engine().findPath(root))
        for (eng::MeshFilter* f : o->getAllInChildren<eng::MeshFilter>()) meshes.push_back(f->sharedMesh());
    EXPECT_GT(meshes.size(), 3u);
    return meshes;
  };
  auto alive = [](const std::vector<std::weak_ptr<const eng::MeshData>>& meshes) {
    size_t n = 0;
    for (const auto& m : meshes) n += !m.expired();
    return n;
  };
  struct Case {
    const char* then;
    int next;  // build index; the level itself is a replay
    bool keeps;
  };
  const int one = scenes::levelIndex(1);
  const Case table[] = {
      {"a replay", one, true},
      {"another level", scenes::levelIndex(2), false},
      {"a menu", kMenuLike, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.then);
    load(*levelByNumber(1), 0);
    const auto meshes = kept();
    // The next scene's own build, as it begins, sees what is still held.
    size_t aliveWhileBuilt = 0;
    const eng::SceneBuilder build = *engine().scenes.builder(c.next);
    const std::string name = engine().scenes.nameOf(c.next);
    engine().scenes.add(c.next, name, [&](eng::Engine& e) {
      aliveWhileBuilt = alive(meshes);
      build(e);
    });
    engine().loadNow(c.next);
    engine().scenes.add(c.next, name, build);
    EXPECT_EQ(aliveWhileBuilt, c.keeps ? meshes.size() : 0u);
    if (c.keeps) EXPECT_EQ(alive(meshes), meshes.size());
  }
}

TEST_F(Levels, TheDrumByTheStartDentsTheCrateItRollsInto) {
  load(*levelByNumber(2), 0);
  eng::Object* crate = engine().findPath("StartProps/Crate");
  ASSERT_NE(crate, nullptr);
  auto* filter = crate->get<eng::MeshFilter>();
  const std::shared_ptr<const eng::MeshData> asset = filter->sharedMesh();
  const std::vector<glm::vec3> before = asset->positions;
  frames(60 * 4);
  ASSERT_TRUE(filter->hasOwnMesh()) << "the drum reached the crate";
  EXPECT_EQ(asset->positions, before);
  const auto& now = filter->sharedMesh()->positions;
  float nearIn = 0.0f, farMoved = 0.0f;
  for (size_t i = 0; i < now.size(); ++i) {
    const glm::vec3 d = now[i] - before[i];
    if (before[i].x > 1.9f) nearIn = std::max(nearIn, -d.x);  // the face toward the road (+x)
    if (before[i].x < -1.9f) farMoved = std::max(farMoved, glm::length(d));
  }
  EXPECT_GT(nearIn, 0.3f) << "the struck face is pushed in";
  EXPECT_EQ(farMoved, 0.0f);
}

}  // namespace

namespace {

// The drift button stays up for its moment after the press, showing that it
// took it: its own word before, "DRIFTING!" after, and no second press.
TEST_F(Levels, TheDriftButtonShowsItsPressedState) {
  bool sawUp = false, sawPressed = false, wrong = false;
  size_t pressedLines = 0;
  tools::RaceSetup setup;
  setup.car = levelByNumber(3)->weakestPassingCar;
  setup.skipIntro = true;
  setup.eachFrame = [&](eng::Engine& e) {
    eng::Object* button = e.findPath("Canvas/GamePlayUI/DriftButton");
    eng::Object* player = e.findWithTag("Player");
    if (!button || !player || !button->activeInHierarchy()) return;
    const std::string& text = button->child("Text")->get<eng::Text>()->text;
    const bool interactable = button->get<eng::Button>()->interactable;
    if (!player->get<Drifting>()->Drifted) {
      sawUp = true;
      wrong = wrong || text != "DRIFT" || !interactable;
    } else {
      sawPressed = true;
      wrong = wrong || text != "DRIFTING!" || interactable;
      // The pressed word keeps to one line inside the button.
      eng::Object& label = *button->child("Text");
      if (auto rect = eng::Ui::of(e).rectOf(label)) {
        pressedLines = label.get<eng::Text>()->layout(rect->size().x).lines.size();
      }
    }
  };
  tools::playRace(engine(), *levelByNumber(3), setup);
  EXPECT_TRUE(sawUp);
  EXPECT_TRUE(sawPressed) << "the button stays up after the press";
  EXPECT_FALSE(wrong);
  EXPECT_EQ(pressedLines, 1u) << "\"DRIFTING!\" is broken over lines";
}

}  // namespace
