#pragma once
// The two-player HUD's readouts: each player's gear and speed under their
// dial, and the intro banner that goes when the countdown starts.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Text;
class VehicleController;
}  // namespace eng

class TwoPlayerReadout : public eng::Behaviour {
  ENG_BEHAVIOUR(TwoPlayerReadout)

 public:
  eng::Ref<eng::Text> gear1, speed1, gear2, speed2;
  eng::ObjectRef gamePlayUI, banner, startCounter;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

 private:
  eng::Ref<eng::VehicleController> car1_, car2_;
};
