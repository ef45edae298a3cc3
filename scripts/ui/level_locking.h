#pragma once
// Kept for the scenes that carry it: its steps are empty and it does nothing.
#include "platform/core/behaviour.h"

class LevelLocking : public eng::Behaviour {
  ENG_BEHAVIOUR(LevelLocking)

 public:
  void start() override {}
  void update() override {}
};
