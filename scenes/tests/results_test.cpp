// The result panels read the race as the balance run's own clock saw it:
// the elapsed time, the margin either way, the gear changes the gauge judged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "scenes/level_scene.h"
#include "scripts/race/race_results.h"
#include "scripts/state/levels.h"
#include "tools/balance.h"

namespace {

// Each test plays one race through tools::playRace, then looks up the result card's text objects
// by path and compares their wording with the RaceOutcome the run returned.
class Results : public eng::EngineTest {
 protected:
  Results() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  // Members are destroyed after this body, so the current-prefs pointer is cleared while store_
  // still exists.
  ~Results() override { eng::Prefs::setCurrent(nullptr); }

  // A missing object or text yields a marker naming the path, which then shows up in the failure
  // message.
  std::string text(const std::string& path) {
    eng::Object* o = engine().findPath(path);
    auto* t = o ? o->get<eng::Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
  // The number after the prefix, or NaN when the text does not start so.
  static float after(const std::string& s, const std::string& prefix) {
    // NaN fails EXPECT_NEAR, EXPECT_GT and EXPECT_LT alike, so a wrong prefix cannot pass as a
    // number.
    if (s.rfind(prefix, 0) != 0) return std::nanf("");
    return std::strtof(s.c_str() + prefix.size(), nullptr);
  }
  static int words(const std::string& s, const std::string& word) {
    int n = 0;
    // Matches are plain substrings: "EARLY LATE EARLY" counts 2 for EARLY.
    for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) ++n;
    return n;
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
  EXPECT_EQ(words(shifts, "PERFECT"), out.perfect) << shifts;
  EXPECT_EQ(words(shifts, "EARLY"), out.early);
  EXPECT_EQ(words(shifts, "LATE"), out.late);
  // Missing text also counts as 0 words, so this keeps the PERFECT comparison from passing as 0
  // against 0.
  EXPECT_GT(out.perfect, 3);
  const float margin = after(text(card + "Margin"), "WON BY ");
  EXPECT_GT(margin, 0.0f) << text(card + "Margin");
  // Without an opponent time there is nothing to subtract from, and only the margin's sign is
  // checked.
  if (out.opponentTime > 0.0f) EXPECT_NEAR(margin, out.opponentTime - out.playerTime, 0.05f);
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

}  // namespace
