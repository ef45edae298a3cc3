#pragma once
// VehicleController: the vehicle package's component on a car. The game
// drives it through its inputs (throttle, brake, handbrake, steer), its
// gearbox (gear, isShifting, autoGearbox, shiftUp) and its handling preset,
// and reads speedKmh and rpm. Behind it runs VehicleModel on the car's
// Rigidbody, once per physics step.
//
// Marks set in the scene: opponentCar (no input from the on-screen
// controls, automatic gearbox always on at the start, drives no needle) and
// secondPlayer (answers the second player's controls, drives the second
// needle).
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_spec.h"
#include "platform/vehicle/handling.h"
#include "platform/vehicle/vehicle_model.h"

namespace eng {

class Rigidbody;

class VehicleController : public Behaviour, public PhysicsWorld::StepListener {
  ENG_BEHAVIOUR(VehicleController)

 public:
  VehicleController();
  ~VehicleController() override;

  float throttle = 0.0f;   // 0..1
  float brake = 0.0f;      // 0..1
  float handbrake = 0.0f;  // 0..1
  float steer = 0.0f;      // -1..1; positive turns toward +x
  int gear = 0;            // from 0; writing it puts that gear in at once
  bool isShifting = false; // a gear change is in progress (read only)
  float shiftLoss = 0.0f;  // s the last change took beyond the car's shiftTime; negative: a clean one gained (read only)
  bool autoGearbox = false;
  float speedKmh = 0.0f;   // read only
  float rpm = engine_speeds::kIdle;  // read only
  bool opponentCar = false;
  bool secondPlayer = false;

  CarSpec spec;  // set before the car's first frame; setSpec afterwards
  // Optional wheel models (children of the car): turned and sprung each frame.
  ObjectRef wheelFL, wheelFR, wheelRL, wheelRR;

  // The package's global handling preset; applyHandlingPreset gives it to
  // one car. A car starts on Fun.
  static HandlingPreset handlingPreset;

  // Begins a change to the next gear; ignored with autoGearbox on, in the
  // top gear or while a change is in progress.
  void shiftUp();
  void applyHandlingPreset();
  // Starts the booster; false while one is still running.
  bool boost();
  bool isBoosting() const;
  void setSpec(const CarSpec& s);
  HandlingPreset handling() const;
  VehicleModel& model();

  // The enabled controllers of an engine, in the order they were enabled.
  static std::vector<VehicleController*> all(Engine& engine);

  void describe(Describer& d) override;
  void created() override;
  void enabled() override;
  void disabled() override;
  void start() override;
  void update() override;
  void prePhysicsStep(float dt) override;

 private:
  void publish();
  // Hands the model what the game wrote to gear and autoGearbox.
  void takeGearboxWrites();
  void configureBody();

  std::unique_ptr<VehicleModel> model_;
  Rigidbody* body_ = nullptr;
  int publishedGear_ = 0;
};

// Adds what a car needs on its root object: the Rigidbody and its box
// collider sized from the spec, and the VehicleController. Locks and marks
// are the scene's to set.
VehicleController& addVehicle(Object& car, const CarSpec& spec);

}  // namespace eng
