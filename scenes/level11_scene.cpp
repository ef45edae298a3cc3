#include "scenes/level11_scene.h"

#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/car_factory.h"
#include "content/pictures/dial_painting.h"
#include "content/pictures/level_cards.h"
#include "scenes/level_keep.h"
#include "scenes/level11_hud.h"
#include "scenes/race_parts.h"
#include "scenes/road.h"
#include "scenes/scenery.h"
#include "scripts/multiplayer/car_selectoremul.h"
#include "scripts/multiplayer/end_point_racemul.h"
#include "scripts/multiplayer/finish_linemul.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/multiplayer/player_changer.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/environment_patchingmul.h"
#include "scripts/track/lookatmul.h"
#include "scripts/track/track_layout.h"
#include "scripts/track/speed_mapper.h"

namespace {

constexpr float kFinishLineZ = 430.0f;
constexpr float kEndPointZ = 445.0f;
// The first player's car on the left, under the first player's controls.
constexpr float kFirstLaneX = track::kOpponentLaneX;  // -2.5
constexpr float kSecondLaneX = track::kPlayerLaneX;   // +2.5
constexpr glm::vec3 kRigStart{0.0f, 1.4f, 0.0f};       // between the lanes, behind neither car

// The scenery and sky of Sunset Hills (level 6, whose number also seeds the
// roadside); no opponent.
constexpr int kSceneryLevel = 6;
const LevelSpec kTwoPlayerLevel{kSceneryLevel, "level11", "Head to Head", 0, {}, 0, 0, {1.0f, 1.0f, 1.0f}, 1.0f,
                                levelTable()[kSceneryLevel - 1].theme};

using race_parts::trigger;

// Past the end point on the centre line, facing the cars as they come in;
// the finish line points it at the first car across.
eng::Object& finishCamera(eng::Engine& engine) {
  return race_parts::finishCamera(engine, kTwoPlayerLevel, {6.0f, 1.8f, kEndPointZ + 14.0f}, {0.0f, 0.6f, kFinishLineZ},
                                  48.0f);
}

// The single-player road's marks belong to an out-and-back race: this road
// has no turn and finishes at z = 430, so the drift gantry and the chevrons
// go and the finish gantry and stripe move up the road.
void straightRoad(const Road& road) {
  eng::Object* root = road.patch1->parent();
  if (eng::Object* o = root->child("DriftGantry")) o->setActive(false);
  if (eng::Object* o = root->child("Markings")) o->setActive(false);
  if (eng::Object* o = root->child("FinishGantry")) o->transform.setLocalPosition({0.0f, 0.0f, kFinishLineZ - track::kFinishLineZ});
  if (eng::Object* o = root->child("FinishStripe")) {
    const glm::vec3 p = o->transform.localPosition();
    o->transform.setLocalPosition({p.x, p.y, kFinishLineZ});
  }
}

}  // namespace

void buildLevel11(eng::Engine& engine) {
  // The level select's card pictures are painted again on the way back.
  cards::releasePictures();
  eng::PhysicsWorld::of(engine).setLayersCollide(kCarLayer, kCarLayer, false);

  // First of all, so that the chosen cars are active before the race
  // manager looks the second one up at its creation.
  auto& chooser = engine.createObject("CarSelector").add<carselectoremul>();
  eng::Object& gauge = engine.createObject("Gauge");
  auto& manager = engine.createObject("GameManager").add<GameMngermul>();

  hud::startDialPainting(true);  // painted while the scenery is built
  keepForReplay(buildScenery(engine, kTwoPlayerLevel));
  const Road road = buildRoad(engine, kTwoPlayerLevel);
  straightRoad(road);
  const hud::TwoPlayerHud hud = hud::buildTwoPlayerHud(engine, manager, gauge);

  for (int i = 0; i < roster::kCarCount; ++i) {
    chooser.carsp1.emplace_back(
        &buildTwoPlayerCar(engine, i, 1, kTwoPlayerLevel, hud.marker[0], {kFirstLaneX, 0.0f, 0.0f}));
    chooser.carsp2.emplace_back(
        &buildTwoPlayerCar(engine, i, 2, kTwoPlayerLevel, hud.marker[1], {kSecondLaneX, 0.0f, 0.0f}));
  }

  auto& endless = race_parts::endlessRoad<EnvironmentPatchingmul>(engine, road);

  eng::Object& rig = buildTwoPlayerRig(engine, kTwoPlayerLevel, kRigStart);
  rig.get<PlayerChanger>()->envLooper = &endless;
  // The blur follows the first player's car, the one the chooser will race.
  const int first = roster::racedIndex(eng::Prefs::current().getInt(keys::kP1Car));
  if (auto* mapper = rig.getInChildren<speedMapper>(); mapper && chooser.carsp1[static_cast<size_t>(first)])
    mapper->rc = chooser.carsp1[static_cast<size_t>(first)]->get<eng::VehicleController>();

  manager.MissionComplete = hud.missionComplete;
  manager.Pause = hud.pause;
  manager.GamePlayUI = hud.gamePlayUI;
  manager.lt = rig.get<lookatmul>();
  manager.click = sounds::click();
  manager.winSound = sounds::finishWin();
  manager.startCounter = hud.startCounter;
  manager.skip = hud.skip;
  manager.leftwall1 = road.leftwall1;
  manager.leftwall2 = road.leftwall2;
  manager.ani = road.startLights->get<eng::Animation>();

  trigger(engine, "FinishLine", kFinishLineZ).add<FinishLinemul>().cam = &finishCamera(engine);
  trigger(engine, "EndPoint", kEndPointZ).add<EndPointRacemul>().GM = &manager;
}

void registerLevel11(eng::Engine& engine) {
  engine.scenes.add(scenes::kLevel11Index, std::string(scenes::kLevel11), [](eng::Engine& e) { buildLevel11(e); });
}
