#include "scripts/state/scenes.h"

#include <gtest/gtest.h>

#include "scripts/state/roster.h"

namespace {

TEST(SceneNames, OnlyTheTenRaceLevelsHaveALevelNumber) {
  struct Case {
    const char* name;
    int number;
  };
  for (Case c : {Case{"level1", 1}, Case{"level9", 9}, Case{"level10", 10}, Case{"level11", 0}, Case{"level0", 0},
                 Case{"level01", 0}, Case{"levelTutorial", 0}, Case{"levels", 0}, Case{"level", 0},
                 Case{"Level1", 0}, Case{"level1 ", 0}, Case{"menu", 0}, Case{"", 0}}) {
    EXPECT_EQ(scenes::levelNumber(c.name), c.number) << '"' << c.name << '"';
  }
}

TEST(SceneNames, LevelsSitAtBuildIndicesThreeToTwelveInOrder) {
  for (int k = 1; k <= scenes::kLevelCount; ++k) {
    EXPECT_EQ(scenes::levelNumber(scenes::levelName(k)), k);
    EXPECT_EQ(scenes::levelIndex(k), scenes::kFirstLevelIndex + k - 1);
  }
  EXPECT_EQ(scenes::levelIndex(scenes::kLevelCount), scenes::kLastLevelIndex);
}

TEST(CarRoster, OnlyTheFirstCarIsOwnedAndUnsoldAndPricesRise) {
  EXPECT_EQ(roster::kCars[0].ownedDefault, 1);
  EXPECT_EQ(roster::kCars[0].price, 0);
  for (int i = 1; i < roster::kCarCount; ++i) {
    EXPECT_EQ(roster::kCars[i].ownedDefault, 0) << i;
    EXPECT_GT(roster::kCars[i].price, roster::kCars[i - 1].price) << i;
  }
}

}  // namespace
