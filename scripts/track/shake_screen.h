#pragma once
// The speed shake, on the camera rig: above 75 km/h the rig trembles along
// its local z, except while a drift is in progress, while a race is paused,
// after a failed mission and while the game is frozen.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}

class ShakeScreen : public eng::Behaviour {
  ENG_BEHAVIOUR(ShakeScreen)

 public:
  float shakeAmount = 0.7f;              // largest offset of the tremble, in units
  eng::Ref<eng::VehicleController> rc;   // the player's car, found before the first frame
  bool drftng = false;                   // a drift is in progress; set by Drifting

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;
};
