#pragma once
// The endless road of a single-player level: two road sections leap-frog
// each other ahead of the player's car, towards +z on the way out and
// towards -z once the drift has begun. Polls on a timer, not every frame.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class Drifting;

class EnvironmentPatching : public eng::Behaviour {
  ENG_BEHAVIOUR(EnvironmentPatching)

 public:
  eng::Ref<eng::Object> Patch1;   // first road section
  eng::Ref<eng::Object> Patch2;   // second road section
  eng::Ref<eng::Object> Next;     // the section ahead of the car
  eng::Ref<eng::Object> Current;  // the other section

 private:
  eng::Ref<eng::Object> Jet;  // the player's car, found before the first frame
  eng::Ref<Drifting> drf;     // its drift

 public:
  void describe(eng::Describer& d) override;
  void start() override;

  void Forward();
};
