/*
 * Checks the medal rules at their edges: the time limits, the best-only rule of the store and the
 * reading of damaged values. The cases are tables run in a loop, and each failure message carries
 * the case's own value.
 */
#include "scripts/state/medals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/prefs/prefs.h"
#include "scripts/state/levels.h"

namespace {

using medals::Medal;

// A row of our own, so the cases do not move when a level is retuned.
LevelSpec row() {
  LevelSpec l = levelTable()[0];
  // Targets one second apart put a case just under and exactly on each limit.
  l.medalTimes = {20.0f, 21.0f, 22.0f};
  return l;
}

TEST(Medals, AWinEarnsTheBestMedalWhoseTimeItBeats) {
  const LevelSpec level = row();
  struct Case { float seconds; Medal medal; };
  const Case cases[] = {
      {12.0f, Medal::Gold},
      {19.99f, Medal::Gold},
      {20.0f, Medal::Silver},  // under the time, not at it
      {20.5f, Medal::Silver},
      {21.0f, Medal::Bronze},
      {21.99f, Medal::Bronze},
      {22.0f, Medal::None},
      {40.0f, Medal::None},
      {0.0f, Medal::None},  // no time measured
      {-1.0f, Medal::None},
      {std::numeric_limits<float>::quiet_NaN(), Medal::None},
      {std::numeric_limits<float>::infinity(), Medal::None},
  };
  // The time is printed because the loop gives each case the same source line.
  for (const Case& c : cases) EXPECT_EQ(medals::medalFor(level, c.seconds), c.medal) << c.seconds << " s";
}

TEST(Medals, TheStoreKeepsTheBestMedalOnly) {
  // One store serves all the steps, so their order matters: Silver is refused only because Gold
  // was recorded just before it.
  eng::Prefs store;
  struct Step { Medal earned; bool better; Medal kept; };
  const Step steps[] = {
      {Medal::None, false, Medal::None},
      {Medal::Bronze, true, Medal::Bronze},
      {Medal::Bronze, false, Medal::Bronze},
      {Medal::Gold, true, Medal::Gold},
      {Medal::Silver, false, Medal::Gold},  // a slower win never takes a medal away
      {Medal::None, false, Medal::Gold},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(medals::record(store, 4, s.earned), s.better) << medals::name(s.earned);
    EXPECT_EQ(medals::stored(store, 4), s.kept);
    // Reads the key as a literal, not through storeKey, so a change of key format that would lose
    // players' medals fails here.
    EXPECT_EQ(store.getInt("medal4"), static_cast<int>(s.kept));
  }
  EXPECT_EQ(medals::stored(store, 5), Medal::None) << "each level keeps its own";
  // Reading level 5 above must not have created its key.
  EXPECT_FALSE(store.hasKey("medal5"));
}

TEST(Medals, ADamagedStoredValueReadsAsTheNearestMedal) {
  struct Case { int storedValue; Medal reads; bool bronzeBetters; };
  const Case cases[] = {
      {-7, Medal::None, true}, {0, Medal::None, true}, {2, Medal::Silver, false}, {3, Medal::Gold, false}, {99, Medal::Gold, false},
  };
  for (const Case& c : cases) {
    // A fresh store for each case, since record below may write to it.
    eng::Prefs store;
    store.setInt("medal2", c.storedValue);
    EXPECT_EQ(medals::stored(store, 2), c.reads) << c.storedValue;
    // The comparison uses the clamped value: -7 reads as none, so Bronze replaces it, while 99
    // reads as Gold and refuses it.
    EXPECT_EQ(medals::record(store, 2, Medal::Bronze), c.bronzeBetters) << c.storedValue;
  }
  eng::Prefs store;
  store.setString("medal2", "gold");  // another type reads as none
  EXPECT_EQ(medals::stored(store, 2), Medal::None);
}

}  // namespace
