#pragma once
// The field-of-view push, on the chase camera: the view widens with speed
// above 100 km/h and widens further while the booster burns, so speed reads
// as the road rushing out of the frame; and it widens as the two cars draw
// apart, so the rival stays in the picture a while longer. Smoothed, so a gear change or the
// booster's first frame never snaps the view; a kick (a perfect gear
// change) is the one snap: it widens the view at once and eases off.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Camera;
class VehicleController;
}  // namespace eng

class SpeedFov : public eng::Behaviour {
  ENG_BEHAVIOUR(SpeedFov)

 public:
  eng::Ref<eng::VehicleController> rc;
  eng::Ref<eng::Camera> camera;
  float baseFov = 60.0f;        // degrees, at or below 100 km/h
  float speedPush = 12.0f;      // degrees more at 300 km/h
  float boostPush = 8.0f;       // degrees more while the booster burns
  eng::ObjectRef rival;         // the other car: the one tagged "Opponent" when not set
  float apartFrom = 12.0f;      // m between the cars before the view widens for them
  float apartPush = 0.6f;       // degrees more per metre beyond that
  float apartMax = 12.0f;       // degrees at most
  float smoothing = 3.0f;       // share of the way per second
  float kickTime = 0.35f;       // s a kick takes to ease off

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  // The field of view this speed, booster and distance between the cars ask for.
  float target(float speedKmh, bool boosting, float apart = 0.0f) const;
  // Widens the view by this many degrees at once, easing off over kickTime.
  void kick(float degrees);
  float kickNow() const { return kickDeg_ * (kickTime > 0.0f ? kickLeft_ / kickTime : 0.0f); }

 private:
  float kickDeg_ = 0.0f;
  float kickLeft_ = 0.0f;
  float shown_ = 0.0f;  // the kick in the field of view last frame
};
