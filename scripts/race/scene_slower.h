#pragma once
// The slow-motion failure trigger beyond the drift point: a car that never
// turned reaches it, the game slows toward a fifth of its speed, speeds up
// again while the car brakes hard, and then the mission fails.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}
class GameMnger;

class SceneSlower : public eng::Behaviour {
  ENG_BEHAVIOUR(SceneSlower)

 public:
  static constexpr float kSlowTarget = 0.2f;     // time scale aimed at while slowing down
  static constexpr float kSlowRate = 5.0f;       // lerp factor per second of frame time, slowing
  static constexpr float kSwitchLow = 0.2f;      // slowing turns into speeding up strictly inside
  static constexpr float kSwitchHigh = 0.25f;    //   this window
  static constexpr float kSpeedUpRate = 2.0f;    // lerp factor per second of frame time, speeding up
  static constexpr float kEndLow = 0.95f;        // the slow motion ends strictly inside
  static constexpr float kEndHigh = 1.0f;        //   this window

 private:
  bool a = false;       // the player's car has entered; the trigger works once
  bool slower = false;  // slowing-down phase
  bool faster = false;  // speeding-up phase
  bool chk = false;     // the speeding-up phase has run at least one frame

 public:
  eng::Ref<GameMnger> GM;  // the level's race manager

 private:
  eng::Ref<eng::VehicleController> vc;  // the car that entered

 public:
  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;
  void afterUpdate() override;
};
