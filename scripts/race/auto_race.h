#pragma once
// The auto-throttle on a car: once the race has started the car accelerates
// by itself, with the throttle cut while a gear change is in progress. One
// switch, the static st, turns every car's auto-throttle on and off at once
// (the race managers at the race start, the drifts while they set up a turn).
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}

class AutoRace : public eng::Behaviour {
  ENG_BEHAVIOUR(AutoRace)

 public:
  // Throttle climbs toward full by lerp with this factor per second of frame time.
  static constexpr float kThrottleRate = 1.5f;

  eng::Ref<eng::VehicleController> rc;  // the car's own controller, taken before the first frame
  static bool st;                       // auto-throttle on, for every AutoRace at once

  void describe(eng::Describer& d) override;
  void created() override;
  void start() override;
  void update() override;
};
