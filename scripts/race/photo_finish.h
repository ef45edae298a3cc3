#pragma once
// The photo finish at an end point. A physics step carries a car about a
// metre at the finish, and the physics reports the entries of one step in the
// order the colliders were made, which says nothing about who was ahead. So
// each entry is timed: how deep the car's collider already stands in the
// volume, along its body's velocity, over its speed, is how long before the
// end of the step it crossed in. The race is decided in the first step
// anyone enters; the earlier crossing in that step wins, and two crossings
// at the same instant are a dead heat.
namespace eng {
class Collider;
}

namespace finish {

// Seconds before the end of the current physics step at which `car` crossed
// into `volume`; 0 when either has no shape or the car no body or no speed.
float enteredAgo(const eng::Collider& car, const eng::Collider* volume);

// The entries of two racers (0 and 1) at one end point.
class PhotoFinish {
 public:
  static constexpr int kDeadHeat = -1;

  // Racer `who` entered `ago` seconds before the end of physics step `step`.
  // Only entries of the first step anyone entered in count towards the
  // verdict; later ones arrive behind it.
  void enter(int who, float ago, long step);
  bool decided() const { return step_ >= 0; }
  // The racer who crossed first in the deciding step, or kDeadHeat; -2
  // while nobody has entered.
  int first() const;
  // Whether `who` entered in the deciding step.
  bool inDecidingStep(int who) const { return ago_[who] >= 0.0f; }

 private:
  long step_ = -1;
  float ago_[2] = {-1.0f, -1.0f};  // in the deciding step; -1: not in it
};

}  // namespace finish
