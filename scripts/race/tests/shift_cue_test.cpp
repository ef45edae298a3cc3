#include "scripts/race/shift_cue.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftCue, ShowsPastTheLessonsGearsWhileTheNeedleAsksForAChange) {
  constexpr int kTop = 5;
  struct Case { const char* what; float angle; int gear; bool shifting, drifting, due; };
  const Case cases[] = {
      {"fifth gear, the needle in the green", 230.0f, 4, false, false, true},
      {"fifth gear, the needle in the red", 200.0f, 4, false, false, true},
      {"fifth gear, below the green", 260.0f, 4, false, false, false},
      {"at the green's edge", 238.0f, 4, false, false, false},
      {"a lesson's gear: the coach freezes there", 230.0f, 3, false, false, false},
      {"the first gear", 230.0f, 0, false, false, false},
      {"the top gear: nothing to change to", 200.0f, kTop, false, false, false},
      {"a change under way", 230.0f, 4, true, false, false},
      {"drifting", 230.0f, 4, false, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShiftCue::due(c.angle, c.gear, kTop, c.shifting, c.drifting), c.due) << c.what;
}

}  // namespace
