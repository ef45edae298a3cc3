#pragma once
// The tutorial's shift cue past its lessons: the coach freezes the game for a
// gear change only in the first four gears, so in the fifth the needle used to
// sit in the red with nothing said. The cue shows, without freezing anything,
// in the gears above the lessons' whenever the needle is in the shift window
// or past it and the car can change up (not in its top gear, no change under
// way, not drifting), with no lesson on screen; it goes the moment the change
// begins. Its own behaviour beside the
// coach, which keeps its lessons as they are.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class ShiftCue : public eng::Behaviour {
  ENG_BEHAVIOUR(ShiftCue)

 public:
  // The needle's angle falls as the engine speeds up: the window is 225 to
  // 238 degrees, the red below it.
  static constexpr float kCueBelow = 238.0f;

  eng::ObjectRef needle;    // the player's rev needle
  eng::ObjectRef cue;       // the hand and its card, shown and hidden here
  eng::ObjectRef coach;     // the lessons' hands: none of them showing
  eng::ObjectRef gamePlay;  // the race's controls: only while they are up

  void describe(eng::Describer& d) override;
  void afterUpdate() override;

  // Whether the cue is due, from what the car and the needle read.
  static bool due(float needleAngle, int gear, int topGear, bool shifting, bool drifting);
};
