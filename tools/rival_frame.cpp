#include "tools/rival_frame.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/levels.h"
#include "scripts/state/tags.h"
#include "scripts/track/track_layout.h"
#include "tools/balance.h"

namespace tools {

bool rivalInFrame(const eng::Camera& camera, const eng::Object& rival, glm::vec2 screen) {
  const glm::vec3 middle = rival.transform.transformPoint({0.0f, 0.7f, 0.0f});
  if (glm::distance(middle, camera.object().transform.position()) > kRivalFrameReach) return false;
  glm::vec2 p;
  if (!camera.worldToScreen(middle, screen, p)) return false;
  return p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y;
}

RivalFrameCount countRivalInFrame(eng::Engine& engine, const LevelSpec& level, int car) {
  RivalFrameCount count;
  float green = -1.0f, nextSample = 0.0f, furthest = -1e9f;
  bool home = false;
  RaceSetup setup;
  setup.car = car >= 0 ? car : level.weakestPassingCar;
  setup.skipIntro = true;
  setup.eachFrame = [&](eng::Engine& e) {
    if (home || !AutoRace::st || GameMnger::mc || GameMnger::mf) return;
    eng::Object* player = e.findWithTag(tags::kPlayer);
    eng::Object* rival = e.findWithTag(tags::kOpponent);
    if (!player || !rival) return;
    const float z = player->transform.position().z;
    furthest = std::max(furthest, z);
    if (furthest > track::kDriftPointZ * 0.5f && z <= track::kEndPointZ) {
      home = true;
      return;
    }
    const float now = e.time.time();
    if (green < 0.0f) green = nextSample = now;
    if (now < nextSample) return;
    nextSample += 1.0f;
    eng::Object* cam = e.findWithTag(tags::kMainCamera);
    eng::Camera* camera = cam ? cam->get<eng::Camera>() : nullptr;
    ++count.samples;
    if (camera && rivalInFrame(*camera, *rival)) ++count.inFrame;
    else count.misses += (count.misses.empty() ? "" : " ") + std::to_string(count.samples - 1);
  };
  playRace(engine, level, setup);
  return count;
}

}  // namespace tools
