#pragma once
// The player's drift, on the player's car: a scripted spin through 180
// degrees at the drift point, then a small steering correction that holds the
// heading at 180 for the race back.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}
class lookat;

class Drifting : public eng::Behaviour {
  ENG_BEHAVIOUR(Drifting)

 public:
  static constexpr float kTurnSteer = 1.0f;         // full lock for the spin
  static constexpr float kSecondPhaseDelay = 1.0f;  // Drift to starting, game time
  static constexpr float kTurnEndsAbove = 179.0f;   // heading (degrees) that ends the turn, in the second phase
  // Heading hold on the way back: a small counter-steer outside this band.
  static constexpr float kHoldAbove = 180.15f;
  static constexpr float kHoldBelow = 179.85f;
  static constexpr float kHoldSteer = 0.05f;
  // The steering that holds a heading (degrees) on the way back, from the steering now.
  static float holdSteer(float heading, float steer);

  // Fields in the game's declaration order.
 public:
  eng::Ref<eng::VehicleController> vc;  // the player's car, from its own object

 private:
  bool d = false;  // second phase of the turn: it may now end

 public:
  bool DriftStart = false;              // the turn is in progress (read by the tutorial)
  eng::Ref<eng::Object> cameraParent;   // the camera rig, carries ShakeScreen
  eng::Ref<lookat> lkt;                 // the chase camera on this car
  eng::Ref<eng::Object> pb;             // becomes lkt.pForward after the turn
  eng::Ref<eng::Object> pf;             // becomes lkt.pBackward after the turn
  bool Drifted = false;                 // the drift has begun (stays true)
  bool Drifted2 = false;                // the turn is complete: the heading hold is on

  void describe(eng::Describer& desc) override;
  void created() override;
  void start() override;
  void afterUpdate() override;

  void Drift();
  void starting();
};
