#pragma once
// The sounds of a race car: the engine following rpm, the clunk of each gear
// change, the rush of the booster and the tyres screaming in the drift, at
// the stored sound level.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class AudioSource;
}  // namespace eng

class CarSounds : public eng::Behaviour {
  ENG_BEHAVIOUR(CarSounds)

 public:
  int voice = 0;                      // whose engine: the roster index of the car
  bool heardFromCar = false;          // the player's car is heard as if from the cockpit
  bool gradedShifts = false;          // its gear changes are heard by their grade (ShiftFeel), not as a clunk
  eng::Ref<eng::AudioSource> engineSource, screechSource, effectSource;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

 private:
  float level_ = 1.0f;  // the stored sound level
  int lastGear_ = 0;
  bool wasShifting_ = false;
  bool wasBoosting_ = false;
};
