#pragma once
// The parts of a race car that only show or sound what the car does; none of
// them changes how it drives.
//   CarWheels    puts the wheel models where the body's arches are, sprung
//                and turned as the vehicle model says;
//   CarSounds    the engine following rpm, the clunk of each gear change, the
//                rush of the booster and the tyres screaming in the drift;
//   ExhaustFlame shows the car's exhaust flames while the booster pushes.
#include <array>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
class AudioSource;
}  // namespace eng

namespace game {

class CarWheels : public eng::Behaviour {
  ENG_BEHAVIOUR(CarWheels)

 public:
  // Front left, front right, rear left, rear right, and where each sits on
  // the body (the spring moves it up and down from there).
  std::array<eng::ObjectRef, 4> wheels;
  std::array<glm::vec3, 4> rest{};

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};

class CarSounds : public eng::Behaviour {
  ENG_BEHAVIOUR(CarSounds)

 public:
  int voice = 0;                      // which engine of the synthesised set (the roster index)
  bool heardFromCar = false;          // the player's car is heard as if from the cockpit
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

class ExhaustFlame : public eng::Behaviour {
  ENG_BEHAVIOUR(ExhaustFlame)

 public:
  eng::ObjectRef flame;

  void describe(eng::Describer& d) override;
  void update() override;
};

}  // namespace game
