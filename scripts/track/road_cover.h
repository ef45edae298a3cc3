#pragma once
// Where the two road sections overlap, the lower one's surface lies under
// the upper one's, a couple of centimetres below, and none of it shows: its
// pieces there need not be drawn (each section is a strip of 1,700 m, drawn
// in 100 m pieces). Keeps the lower surface's covered stretch up to date as
// the endless road leap-frogs the sections. Drawing only: nothing of the
// race reads it.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

class RoadCover : public eng::Behaviour {
  ENG_BEHAVIOUR(RoadCover)

 public:
  eng::Ref<eng::Object> lower;                // the section whose surface lies lower
  eng::Ref<eng::Object> upper;                // the other section
  eng::Ref<eng::MeshRenderer> lowerSurface;   // its surface, the mesh's z = 0 at the section's start

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};
