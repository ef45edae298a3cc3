#pragma once
// Kept for the scenes that carry it: its steps are empty and it does nothing.
#include "platform/core/behaviour.h"

class starter : public eng::Behaviour {
  ENG_BEHAVIOUR(starter)

 public:
  void start() override {}
  void update() override {}
};
