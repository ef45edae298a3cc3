#pragma once
// Kept for the scenes that carry it: its steps are empty and it does nothing.
#include "platform/core/behaviour.h"

class HideLargeNative : public eng::Behaviour {
  ENG_BEHAVIOUR(HideLargeNative)

 public:
  void start() override {}
  void update() override {}
  void disabled() override {}
  void destroyed() override {}
};
