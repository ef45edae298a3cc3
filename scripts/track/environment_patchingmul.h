#pragma once
// The endless road of the two-player race: the outbound leap-frog only, for
// whichever car the leader camera puts in Jet.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class EnvironmentPatchingmul : public eng::Behaviour {
  ENG_BEHAVIOUR(EnvironmentPatchingmul)

 public:
  eng::Ref<eng::Object> Patch1;   // first road section
  eng::Ref<eng::Object> Patch2;   // second road section
  eng::Ref<eng::Object> Next;     // the section ahead of the car
  eng::Ref<eng::Object> Current;  // the other section
  eng::Ref<eng::Object> Jet;      // the car the road follows; the leader camera switches it

  void describe(eng::Describer& d) override;
  void start() override;

  void Forward();
};
