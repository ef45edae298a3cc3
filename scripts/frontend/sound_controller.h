#pragma once
// Sets its object's audio source to the stored "sound" level at creation,
// whatever volume the scene gave the source.
#include "platform/core/behaviour.h"

class SoundController : public eng::Behaviour {
  ENG_BEHAVIOUR(SoundController)

 public:
  void created() override;
};
