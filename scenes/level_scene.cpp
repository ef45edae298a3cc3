#include "scenes/level_scene.h"

#include <vector>

#include "content/audio/sounds.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_set.h"
#include "scenes/car_factory.h"
#include "content/pictures/dial_painting.h"
#include "content/pictures/level_cards.h"
#include "scenes/hud.h"
#include "scenes/level_keep.h"
#include "scenes/race_parts.h"
#include "scripts/state/levels.h"
#include "scenes/road.h"
#include "scripts/state/roster.h"
#include "scenes/scenery.h"
#include "scenes/start_props.h"
#include "scripts/race/car_selector.h"
#include "scripts/race/drifting_point.h"
#include "scripts/race/end_point_race.h"
#include "scripts/race/finish_line.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/scene_slower.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/environment_patching.h"

namespace {

using race_parts::trigger;

// Just past the end point, low beside the player's lane: the car comes at it
// head on and sweeps past.
eng::Object& finishCamera(eng::Engine& engine, const LevelSpec& level) {
  return race_parts::finishCamera(engine, level, {9.0f, 1.6f, track::kEndPointZ - 12.0f},
                                  {track::kPlayerLaneX, 0.6f, track::kFinishLineZ}, 42.0f);
}

// Neon tubes along both kerbs of the city at night, on each road section so
// they leap ahead with it: pink on the left, cyan on the right.
void addKerbNeon(const Road& road) {
  constexpr float kStep = 7.0f;
  for (eng::Object* patch : {road.patch1, road.patch2}) {
    if (!patch) continue;
    auto& neon = patch->createChild("Neon")->add<eng::SpriteSet>();
    for (float z = track::kSectionFrom; z <= track::kSectionTo; z += kStep) {
      neon.sprites.push_back({{-track::kRoadHalfWidth - 0.4f, 0.2f, z}, 1.5f, {1.0f, 0.15f, 0.7f, 0.75f}, {}});
      neon.sprites.push_back({{track::kRoadHalfWidth + 0.4f, 0.2f, z}, 1.5f, {0.1f, 0.8f, 1.0f, 0.75f}, {}});
    }
  }
}

}  // namespace

LevelScene buildLevel(eng::Engine& engine, const LevelSpec& level) {
  // The level select's card pictures are painted again on the way back.
  cards::releasePictures();
  // The cars race side by side and never touch.
  eng::PhysicsWorld::of(engine).setLayersCollide(kCarLayer, kCarLayer, false);

  // The gauge first: before the first frame it finds the booster's flame,
  // which the race manager hides with the rest of the race interface.
  eng::Object& gauge = engine.createObject("Gauge");
  eng::Object& managerObject = engine.createObject("GameManager");
  auto& manager = managerObject.add<GameMnger>();

  hud::startDialPainting(false);  // painted while the scenery is built
  keepForReplay(buildScenery(engine, level));
  buildStartProps(engine);
  const Road road = buildRoad(engine, level);
  if (level.number == kNeonNightLevel) addKerbNeon(road);
  const hud::Hud hud = hud::buildHud(engine, level, manager, gauge);

  // The opponent, and every roster car for the car chooser.
  buildOpponentCar(engine, level, hud.opponentMarker, {track::kOpponentLaneX, 0.0f, 0.0f});
  std::vector<eng::Ref<eng::Object>> cars;
  for (int i = 0; i < roster::kCarCount; ++i)
    cars.emplace_back(&buildPlayerCar(engine, i, level, hud.playerMarker, {track::kPlayerLaneX, 0.0f, 0.0f}));
  // After the cars, so the car it activates is created once, by it.
  engine.createObject("CarSelector").add<carselector>().cars = cars;

  // The race manager's scene references.
  manager.MissionComplete = hud.missionComplete;
  manager.MissionFail = hud.missionFail;
  manager.Pause = hud.pause;
  manager.GamePlayUI = hud.gamePlayUI;
  manager.leftwall1 = road.leftwall1;
  manager.leftwall2 = road.leftwall2;
  manager.click = sounds::click();
  manager.winSound = sounds::finishWin();
  manager.lossSound = sounds::finishLoss();
  manager.startCounter = hud.startCounter;
  manager.Risk = hud.risk;
  manager.skip = hud.skip;
  manager.ani = road.startLights->get<eng::Animation>();
  manager.level = &level;

  // The triggers along the road.
  auto& driftPoint = trigger(engine, "DriftPoint", track::kDriftPointZ).add<DriftingPoint>();
  driftPoint.DriftButton = hud.driftButton;
  driftPoint.GameUI = hud.controls;
  trigger(engine, "SlowMotion", track::kSlowMotionZ).add<SceneSlower>().GM = &manager;
  trigger(engine, "FinishLine", track::kFinishLineZ).add<FinishLine>().cam = &finishCamera(engine, level);
  trigger(engine, "EndPoint", track::kEndPointZ).add<EndPointRace>().GM = &manager;

  race_parts::endlessRoad<EnvironmentPatching>(engine, road);
  return {&manager, hud};
}

void registerLevels(eng::Engine& engine) {
  for (const LevelSpec& level : levelTable())
    engine.scenes.add(scenes::levelIndex(level.number), level.scene,
                      [&level](eng::Engine& e) { buildLevel(e, level); });
}
