#pragma once
// Scales its object's audio source by the stored "music" level at creation
// (the persistent music object carries one).
#include "platform/core/behaviour.h"

class MusicController : public eng::Behaviour {
  ENG_BEHAVIOUR(MusicController)

 public:
  void created() override;
};
