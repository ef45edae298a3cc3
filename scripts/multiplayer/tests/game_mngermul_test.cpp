#include "scripts/multiplayer/game_mngermul.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/core/describe.h"
#include "scripts/multiplayer/tests/level11_fixture.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/keys.h"

namespace {

using multest::kDt;

bool pchk(GameMngermul& gm) { return std::get<bool>(eng::findField(gm, "Pchk")->get()); }
int interstitials() { return eng::AdService::instance().interstitialRequests(); }

class GameMngermulTest : public multest::Level11Test {
 protected:
  // Skips the intro on the first frame, so the race runs from 5 s on.
  void startRacing() {
    loadLevel();
    frames(1, kDt);
    lv.gm->skiped();
    runFor(5.1f);
    ASSERT_TRUE(AutoRace::st);
    ASSERT_TRUE(lv.ui->activeSelf());
  }
};

// A two-player race left paused through the menu keeps p (and a finished one
// mc) until the next race manager is created.
TEST_F(GameMngermulTest, CreationClearsTheFlagsCarriedOverFromTheLastRace) {
  prefs.setString(keys::kP1, "Ann");
  prefs.setString(keys::kP2, "Bob");
  GameMngermul::p = GameMngermul::mc = true;
  engine().setVolume(0.0f);
  eng::Object& music = engine().createObject("Music");
  music.tag = "music";
  engine().dontDestroyOnLoad(music);
  eng::Ref<eng::Object> musicRef(&music);

  loadLevel();
  EXPECT_FALSE(GameMngermul::p);
  EXPECT_FALSE(GameMngermul::mc);
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_EQ(lv.gm->Opponent.get(), lv.car2);
  frames(1, kDt);
  EXPECT_FALSE(musicRef);
  EXPECT_EQ(lv.gm->Player.get(), lv.car1);
  EXPECT_FALSE(lv.chase->isEnabled());
  EXPECT_FALSE(lv.ui->activeSelf());
  EXPECT_EQ(lv.names[0]->text, "Ann");
  EXPECT_EQ(lv.names[2]->text, "Ann");
  EXPECT_EQ(lv.names[1]->text, "Bob");
  EXPECT_EQ(lv.names[3]->text, "Bob");
  EXPECT_EQ(lv.gm->winner, 0);
}

TEST_F(GameMngermulTest, IntroCountdownAndRaceStartRunOnTheirClock) {
  loadLevel();
  runFor(7.9f);
  EXPECT_FALSE(lv.startCounter->activeSelf());
  EXPECT_TRUE(lv.skip->activeSelf());
  runFor(0.2f);  // 8 s: the countdown
  EXPECT_TRUE(lv.startCounter->activeSelf());
  EXPECT_FALSE(lv.skip->activeSelf());
  EXPECT_EQ(lv.introAnim->playing(), "Take 001");
  runFor(4.8f);
  EXPECT_FALSE(AutoRace::st);
  EXPECT_FALSE(lv.ui->activeSelf());
  runFor(0.2f);  // 13 s: the race starts
  EXPECT_TRUE(AutoRace::st);
  EXPECT_TRUE(lv.ui->activeSelf());
  EXPECT_TRUE(lv.chase->isEnabled());
  EXPECT_FALSE(lv.animator->isEnabled());  // the rig's animator, not one on a car
  EXPECT_FALSE(lv.wall1->activeSelf());
  EXPECT_FALSE(lv.wall2->activeSelf());
  EXPECT_TRUE(lv.intro->activeSelf());
  runFor(5.0f);
  EXPECT_FALSE(lv.intro->activeSelf());
}

TEST_F(GameMngermulTest, SkipStartsTheCountdownAndCrossFadesTheRig) {
  loadLevel();
  runFor(1.0f);
  lv.gm->skiped();
  EXPECT_TRUE(lv.startCounter->activeSelf());
  EXPECT_EQ(lv.animator->currentState(), "startend");
  runFor(5.1f);
  EXPECT_TRUE(AutoRace::st);
  runFor(10.0f);  // the skipped intro's own enab never comes
  EXPECT_FALSE(lv.gm->isInvoking("enab1"));
}

TEST_F(GameMngermulTest, PauseFreezesHalfASecondLaterWithNoAdvert) {
  startRacing();
  const int adsBefore = interstitials();
  lv.gm->pause();
  EXPECT_TRUE(GameMngermul::p);
  EXPECT_TRUE(lv.pausePanel->activeSelf());
  EXPECT_FALSE(lv.ui->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);
  EXPECT_NE(engine().findPath("One shot audio"), nullptr);  // the click
  runFor(0.45f);
  EXPECT_EQ(timeScale(), 1.0f);
  runFor(0.1f);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(pchk(*lv.gm));
  EXPECT_EQ(interstitials(), adsBefore);

  lv.gm->unpause();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(GameMngermul::p);
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_TRUE(lv.ui->activeSelf());
  EXPECT_FALSE(lv.pausePanel->activeSelf());
}

// A resume inside the half second before the freeze withdraws the freeze,
// both before mediation has run and between mediation and timeStop.
TEST_F(GameMngermulTest, ResumeBeforeTheFreezeKeepsTheRaceRunning) {
  for (float resumeAfter : {0.1f, 0.35f}) {
    SCOPED_TRACE(resumeAfter);
    startRacing();
    lv.gm->pause();
    runFor(resumeAfter);
    lv.gm->unpause();
    runFor(1.0f);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(GameMngermul::p);
    EXPECT_TRUE(lv.ui->activeSelf());
    EXPECT_FALSE(pchk(*lv.gm));
  }
}

TEST_F(GameMngermulTest, BackKeyPausesAndResumesOnlyOnceFrozen) {
  startRacing();
  pressBack();
  EXPECT_TRUE(GameMngermul::p);
  runFor(0.2f);
  pressBack();  // not yet frozen: the key waits
  EXPECT_TRUE(GameMngermul::p);
  runFor(0.4f);
  ASSERT_EQ(timeScale(), 0.0f);
  pressBack();
  EXPECT_FALSE(GameMngermul::p);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pchk(*lv.gm));
  EXPECT_TRUE(lv.ui->activeSelf());
}

// Outside a running race the control and the key only mute.
TEST_F(GameMngermulTest, PauseInTheIntroOrOnTheResultOnlyMutes) {
  loadLevel();
  runFor(1.0f);
  pressBack();
  EXPECT_FALSE(GameMngermul::p);
  EXPECT_FALSE(lv.pausePanel->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);
  runFor(1.0f);
  EXPECT_EQ(timeScale(), 1.0f);
  lv.gm->unpause();
  EXPECT_EQ(engine().volume(), 1.0f);

  lv.gm->skiped();
  runFor(5.1f);
  lv.gm->winner = 1;
  lv.gm->MissionCompleted();
  lv.gm->pause();
  EXPECT_FALSE(GameMngermul::p);
  EXPECT_FALSE(lv.pausePanel->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);
  lv.gm->unpause();  // the result panel stays, frozen
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(lv.missionComplete->activeSelf());
  EXPECT_FALSE(lv.ui->activeSelf());
}

TEST_F(GameMngermulTest, ResultNamesTheWinnerFreezesAndRemovesBothCars) {
  const std::string longName(300, 'x');
  struct Case {
    int winner;
    const char* p1;
    std::string p2;
    std::string line;
  };
  const Case cases[] = {
      {1, "Ann", "Bob", "Ann  wins"},
      {2, "Ann", "Bob", "Bob  wins"},
      {1, "", "Bob", "  wins"},
      {2, "Ann", longName, longName.substr(0, 10) + "  wins"},  // cut to the menu's ten letters
      {0, "Ann", "Bob", "winner"},  // undecided: the scene's text stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine().time.setTimeScale(1.0f);
    prefs.setString(keys::kP1, c.p1);
    prefs.setString(keys::kP2, c.p2);
    startRacing();
    eng::Ref<eng::Object> car1(lv.car1), car2(lv.car2);
    lv.gm->winner = c.winner;
    lv.gm->MissionCompleted();
    EXPECT_EQ(lv.winnerName->text, c.line);
    EXPECT_TRUE(GameMngermul::mc);
    EXPECT_TRUE(lv.missionComplete->activeSelf());
    EXPECT_FALSE(lv.ui->activeSelf());
    EXPECT_FALSE(lv.follower->isEnabled());
    EXPECT_EQ(timeScale(), 0.0f);
    frames(1, kDt);
    EXPECT_FALSE(car1);
    EXPECT_FALSE(car2);
  }
}

TEST_F(GameMngermulTest, ReplayAndMenuLeaveAtFullSpeed) {
  startRacing();
  lv.gm->pause();
  runFor(0.6f);
  lv.gm->replay();
  EXPECT_EQ(timeScale(), 1.0f);
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "level11");
  EXPECT_FALSE(GameMngermul::p);       // a new race manager
  EXPECT_EQ(engine().volume(), 1.0f);  // its creation brings the volume back

  lv.gm->pause();  // mutes only: the intro
  lv.gm->Menu();
  EXPECT_EQ(engine().volume(), 1.0f);
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
}

}  // namespace
