#pragma once
// An anchor of the chase camera's rig that trades ends when the car turns
// for home. The rig keeps its world axes through the drift, so an anchor
// behind the car on the way out stands in front of it on the way back; the
// drift swaps the front and rear anchors, and this keeps the level anchor
// behind the car too: outbound at its place, homeward mirrored along z
// (same side, same height). Without it the camera, coming out of the turn
// behind the car, glided to the level anchor ahead of it, straight over the
// roof, hiding the road and the rival for a second and more.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class HomewardAnchor : public eng::Behaviour {
  ENG_BEHAVIOUR(HomewardAnchor)

 public:
  eng::ObjectRef car;         // the car whose heading decides
  glm::vec3 outbound{0.0f};   // the anchor's local position while the car faces +z

  void describe(eng::Describer& d) override;
  void update() override;
};
