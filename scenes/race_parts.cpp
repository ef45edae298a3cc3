#include "scenes/race_parts.h"

#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/look_at_follower.h"
#include "scenes/scenery.h"
#include "scripts/state/tags.h"
#include "scripts/track/track_layout.h"

namespace race_parts {

eng::Object& trigger(eng::Engine& engine, const char* name, float z) {
  eng::Object& o = engine.createObject(name);
  o.transform.setPosition({0.0f, 0.0f, z});
  auto& box = o.add<eng::BoxCollider>();
  box.isTrigger = true;
  box.size = {track::kRoadHalfWidth * 2.0f, 4.0f, 2.0f};
  box.center = {0.0f, 1.0f, 0.0f};
  return o;
}

eng::Object& finishCamera(eng::Engine& engine, const LevelSpec& level, glm::vec3 at, glm::vec3 lookAt,
                          float fieldOfView) {
  eng::Object& cam = engine.createObject("FinishCamera");
  cam.tag = std::string(tags::kMainCamera);
  cam.transform.setPosition(at);
  cam.transform.lookAt(lookAt);
  auto& camera = cam.add<eng::Camera>();
  camera.fieldOfView = fieldOfView;
  applyLevelSky(camera, level);
  cam.add<eng::LookAtFollower>().offset = {0.0f, 0.6f, 0.0f};
  cam.add<eng::AudioListener>();
  cam.setActive(false);
  return cam;
}

}  // namespace race_parts
