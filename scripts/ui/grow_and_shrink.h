#pragma once
// A pulse: scales its object up to growthBound, down to shrinkBound and up
// again without end, at approachSpeed of scale ratio per second of game time
// (of real time with unscaledTime, for a panel shown while the game stands
// still).
// The scale is set outright on all three axes (not multiplied into the
// scene's). Re-enabling starts again from the current ratio, growing first.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class GrowAndShrink : public eng::Behaviour {
  ENG_BEHAVIOUR(GrowAndShrink)

 public:
  float approachSpeed = 0.02f;  // change of the scale ratio per second of game time
  float growthBound = 2.0f;     // largest ratio
  float shrinkBound = 0.5f;     // smallest ratio
  bool unscaledTime = false;    // runs on the real clock, not the game's

 private:
  float currentRatio = 1.0f;  // the ratio applied now
  bool keepGoing = true;      // the pulse goes on; nothing clears it
  eng::Ref<eng::Object> obj;  // the object scaled: its own

 public:
  void describe(eng::Describer& d) override;
  void created() override;
  void enabled() override;
  void disabled() override;

  float ratio() const { return currentRatio; }

 private:
  eng::Routine Pulse();
  float step() const;  // this frame's time
  void apply();
};
