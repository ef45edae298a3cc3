// The result panels read the race as the balance run's own clock saw it:
// the elapsed time, the margin either way, the gear changes the gauge judged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "scenes/level_scene.h"
#include "platform/physics/collider.h"
#include "scripts/race/end_point_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"
#include "scripts/race/race_results.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "tools/balance.h"

namespace {

class Results : public eng::EngineTest {
 protected:
  Results() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  // Members are destroyed after this body, so the current-prefs pointer is cleared while store_
  // still exists.
  ~Results() override { eng::Prefs::setCurrent(nullptr); }

  std::string text(const std::string& path) {
    eng::Object* o = engine().findPath(path);
    auto* t = o ? o->get<eng::Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
  // The number after the prefix, or NaN when the text does not start so.
  static float after(const std::string& s, const std::string& prefix) {
    if (s.rfind(prefix, 0) != 0) return std::nanf("");
    return std::strtof(s.c_str() + prefix.size(), nullptr);
  }
  // The card's tally of one grade, "GRADE xN +T.TT s" (its spaces no-break
  // ones): N and T, or 0 and 0 without one; a grade tallied twice, or a
  // tally out of that form, is a count of -1.
  struct Tally {
    int count = 0;
    float total = 0.0f;
  };
  static Tally tally(const std::string& s, const std::string& grade) {
    const std::string nbsp = "\u00a0";
    const std::string head = grade + nbsp + "x";
    const size_t at = s.find(grade);
    if (at == std::string::npos) return {};
    if (s.find(grade, at + 1) != std::string::npos || s.compare(at, head.size(), head) != 0) return {-1, 0.0f};
    char* end = nullptr;
    Tally t;
    t.count = static_cast<int>(std::strtol(s.c_str() + at + head.size(), &end, 10));
    if (std::string(end).rfind(nbsp, 0) != 0) return {-1, 0.0f};
    t.total = std::strtof(end + nbsp.size(), &end);
    if (std::string(end).rfind(nbsp + "s", 0) != 0) return {-1, 0.0f};
    return t;
  }
  eng::Prefs store_;
};

TEST_F(Results, AWinShowsTheTimeTrapSpeedGradesAndTheMargin) {
  const LevelSpec& level = *levelByNumber(3);
  tools::RaceSetup setup;
  setup.car = level.weakestPassingCar;
  setup.skipIntro = true;
  const tools::RaceOutcome out = tools::playRace(engine(), level, setup);
  ASSERT_TRUE(out.won());
  const std::string card = "Canvas/MissionComplete/Card/";
  EXPECT_NEAR(after(text(card + "Time"), "TIME  "), out.playerTime, 0.03f) << text(card + "Time");
  const float trap = after(text(card + "Trap"), "TRAP  ");
  EXPECT_GT(trap, 120.0f) << text(card + "Trap");
  EXPECT_LT(trap, 420.0f);
  const std::string shifts = text(card + "Shifts");
  EXPECT_EQ(tally(shifts, "PERFECT").count, out.perfect) << shifts;
  EXPECT_EQ(tally(shifts, "EARLY").count, out.early) << shifts;
  EXPECT_EQ(tally(shifts, "LATE").count, out.late) << shifts;
  EXPECT_GT(out.perfect, 3);
  const float margin = after(text(card + "Margin"), "WON BY ");
  EXPECT_GT(margin, 0.0f) << text(card + "Margin");
  if (out.opponentTime > 0.0f) EXPECT_NEAR(margin, out.opponentTime - out.playerTime, 0.05f);
}

// A win is stored whole or not at all: the next level, the reward and the
// best time reach the store in one commit, so a kill or a full disk can
// never keep one of them without the others.
TEST_F(Results, AWinIsOneCommitOfTheUnlockTheRewardAndTheBestTime) {
  struct Case {
    int level;
    int unlockedBefore;  // what the store held
    int unlockedAfter;
  };
  const Case cases[] = {
      {1, 1, 2},  // a first win: all three change
      {3, 7, 7},  // a level won again: no unlock, the first best time
  };
  for (const Case& c : cases) {
    const LevelSpec& level = *levelByNumber(c.level);
    SCOPED_TRACE(level.scene);
    tools::RaceSetup setup;
    setup.car = level.weakestPassingCar;
    setup.skipIntro = true;
    uint64_t commitsBefore = 0;
    int winFrames = 0;
    int64_t winCommits = -1, cashBefore = 0, cashAfter = 0;
    int unlocked = -1;
    bool best = false;
    bool seeded = false;
    setup.eachFrame = [&](eng::Engine&) {
      eng::Prefs& store = eng::Prefs::current();  // the race's own store
      if (!seeded) {
        seeded = true;
        store.setInt(keys::kUnlockedLevel, c.unlockedBefore);
        cashBefore = store.getInt(keys::kCash);
      }
      if (!GameMnger::mc) {
        commitsBefore = store.commits();
        return;
      }
      if (winFrames++ == 0) {
        winCommits = static_cast<int64_t>(store.commits() - commitsBefore);
        unlocked = store.getInt(keys::kUnlockedLevel);
        cashAfter = store.getInt(keys::kCash);
        best = store.hasKey(RaceResults::storeKey(c.level));
      }
    };
    const tools::RaceOutcome out = tools::playRace(engine(), level, setup);
    ASSERT_TRUE(out.won());
    EXPECT_EQ(winCommits, 1);
    EXPECT_EQ(unlocked, c.unlockedAfter);
    EXPECT_EQ(cashAfter, cashBefore + level.reward);
    EXPECT_TRUE(best);
  }
}

TEST_F(Results, ALossSaysByHowMuchTheRivalWon) {
  const LevelSpec& level = *levelByNumber(4);
  tools::RaceSetup setup;
  // Needs a level whose weakestPassingCar is above 0, or the car would become -1.
  setup.car = level.weakestPassingCar - 1;  // a car too weak for the level
  setup.skipIntro = true;
  const tools::RaceOutcome out = tools::playRace(engine(), level, setup);
  ASSERT_EQ(out.result, tools::RaceOutcome::Result::Lost);
  ASSERT_GT(out.playerTime, 0.0f);
  ASSERT_GT(out.opponentTime, 0.0f);
  const std::string card = "Canvas/MissionFail/Card/";
  const float by = after(text(card + "Margin"), "THE RIVAL WON BY ");
  // The order is reversed from a win: 13.2 against 12.7 seconds gives a positive 0.5.
  EXPECT_NEAR(by, out.playerTime - out.opponentTime, 0.05f) << text(card + "Margin");
  EXPECT_NEAR(after(text(card + "Time"), "TIME  "), out.playerTime, 0.03f) << text(card + "Time");
}

// The card tallies the judged changes a grade at a time, with the race time
// they gained or lost against perfect changes, and its figures add up to
// what the race really lost: each car races level 1 with perfect changes,
// then early, late and mixed, and the sum on the card is within 15 % of the
// real difference. Perfect changes come to about nothing.
TEST_F(Results, EachShiftSaysTheRaceTimeItGainedOrLost) {
  struct Style {
    tools::ShiftStyle style;
    const char* name;
    const char* grade;  // each of its changes is graded so; null: some of each
  };
  const Style styles[] = {
      {tools::ShiftStyle::Perfect, "perfect", "PERFECT"},
      {tools::ShiftStyle::Early, "early", "EARLY"},
      {tools::ShiftStyle::Late, "late", "LATE"},
      {tools::ShiftStyle::Mixed, "mixed", nullptr},
  };
  const LevelSpec& level = *levelByNumber(1);
  for (const int car : {0, 5}) {
    float perfectTime = 0.0f;
    for (const Style& st : styles) {
      SCOPED_TRACE(std::string("car ") + std::to_string(car) + ", " + st.name);
      tools::RaceSetup setup;
      setup.car = car;
      setup.shift = st.style;
      setup.skipIntro = true;
      const tools::RaceOutcome out = tools::playRace(engine(), level, setup);
      ASSERT_NE(out.result, tools::RaceOutcome::Result::Timeout);
      const std::string card = out.won() ? "Canvas/MissionComplete/Card/" : "Canvas/MissionFail/Card/";
      const std::string shifts = text(card + "Shifts");
      // A tally a grade, "GRADE xN +0.00 s": the changes it counts and the
      // time they gained or lost together.
      float sum = 0.0f;
      int figures = 0;
      for (const char* grade : {"PERFECT", "EARLY", "LATE"}) {
        const Tally t = tally(shifts, grade);
        ASSERT_GE(t.count, 0) << grade << ": " << shifts;
        if (st.grade && t.count > 0 && std::string(grade) != st.grade) ADD_FAILURE() << "a " << grade << " change: " << shifts;
        sum += t.total;
        figures += t.count;
      }
      EXPECT_GE(figures, 4) << shifts;
      // The total under them, signed as it reads: "LOST" or "GAINED".
      const size_t lost = shifts.find("LOST "), gained = shifts.find("GAINED ");
      ASSERT_TRUE((lost == std::string::npos) != (gained == std::string::npos)) << shifts;
      const float total = lost != std::string::npos ? std::strtof(shifts.c_str() + lost + 5, nullptr)
                                                     : -std::strtof(shifts.c_str() + gained + 7, nullptr);
      EXPECT_NEAR(total, sum, 0.01f * figures) << shifts;
      if (st.style == tools::ShiftStyle::Perfect) {
        perfectTime = out.playerTime;
        EXPECT_LT(std::fabs(sum), 0.15f) << shifts;
        continue;
      }
      const float real = out.playerTime - perfectTime;
      ASSERT_GT(real, 0.3f) << "a race no slower than the perfect one";
      EXPECT_NEAR(sum, real, 0.15f * real) << shifts;
    }
  }
}

}  // namespace
