#pragma once
// A car's marker on the two-player progress bar: slides forward with the
// car's z and stops at the bar's end; never mirrored.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class positionsingmul : public eng::Behaviour {
  ENG_BEHAVIOUR(positionsingmul)

 public:
  eng::Ref<eng::Object> Pic;  // the marker image on the bar

 private:
  float DistanceCovered = 0.0f;  // fraction of the course covered
  float StartPos = 0.0f;         // the marker's local x at the start

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;
};
