/*
 * Checks that the level table, the scene names and the build indices agree with each other, and
 * that the car roster's prices and ownership defaults hold together. The level tests loop over the
 * table or its count, so a new level is covered without a new case.
 */
#include "scripts/state/scenes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scripts/state/levels.h"
#include "scripts/state/roster.h"

namespace {

TEST(SceneNames, OnlyTheTenRaceLevelsHaveALevelNumber) {
  struct Case {
    const char* name;
    int number;
  };
  // Only an exact scene name matches: "level01" and "level1 " would pass if the digits were simply
  // parsed, and "level11" is a race scene but not a numbered level.
  for (Case c : {Case{"level1", 1}, Case{"level9", 9}, Case{"level10", 10}, Case{"level11", 0}, Case{"level0", 0},
                 Case{"level01", 0}, Case{"levelTutorial", 0}, Case{"levels", 0}, Case{"level", 0},
                 Case{"Level1", 0}, Case{"level1 ", 0}, Case{"menu", 0}, Case{"", 0}}) {
    EXPECT_EQ(scenes::levelNumber(c.name), c.number) << '"' << c.name << '"';
  }
}

TEST(SceneNames, LevelsSitAtBuildIndicesThreeToTwelveInOrder) {
  for (int k = 1; k <= scenes::kLevelCount; ++k) {
    // A level without a name would give "" and then 0, which no k from 1 upwards equals.
    EXPECT_EQ(scenes::levelNumber(scenes::levelName(k)), k);
    EXPECT_EQ(scenes::levelIndex(k), scenes::kFirstLevelIndex + k - 1);
  }
  EXPECT_EQ(scenes::levelIndex(scenes::kLevelCount), scenes::kLastLevelIndex);
}

// A level left with another level's theme would race through the same land
// and show the same card; one with none fails to compile (levels.h).
TEST(LevelTable, EveryLevelHasAThemeOfItsOwn) {
  std::set<std::string> themes;
  for (const LevelSpec& level : levelTable()) {
    // insert reports false in second when the name is already in the set, which is how a shared
    // theme shows.
    EXPECT_TRUE(themes.insert(level.theme.name).second) << level.scene << " shares the theme " << level.theme.name;
    EXPECT_GT(level.theme.fogEnd, level.theme.fogStart) << level.scene;
    EXPECT_EQ(scenes::levelNumber(level.scene), level.number);
    EXPECT_EQ(scenes::levelName(level.number), level.scene);
  }
  // The numbers just outside the range, on both sides, give an empty name.
  EXPECT_EQ(scenes::levelName(0), "");
  EXPECT_EQ(scenes::levelName(scenes::kLevelCount + 1), "");
}

TEST(CarRoster, OnlyTheFirstCarIsOwnedAndUnsoldAndPricesRise) {
  EXPECT_EQ(roster::kCars[0].ownedDefault, 1);
  EXPECT_EQ(roster::kCars[0].price, 0);
  for (int i = 1; i < roster::kCarCount; ++i) {
    EXPECT_EQ(roster::kCars[i].ownedDefault, 0) << i;
    // Strictly greater, so with the first car at 0 each later car has a real price and no two cost
    // the same.
    EXPECT_GT(roster::kCars[i].price, roster::kCars[i - 1].price) << i;
  }
}

}  // namespace
