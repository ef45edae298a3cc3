#include "scripts/race/game_mnger.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/core/describe.h"
#include "platform/input/input.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/tests/level_fixture.h"
#include "scripts/state/keys.h"

namespace {

using racetest::LevelTest;

constexpr int kLevel1 = 3;
constexpr int kLevel4 = 6;

bool pchk(GameMnger& gm) { return std::get<bool>(eng::findField(gm, "Pchk")->get()); }
bool skpAct(GameMnger& gm) { return std::get<bool>(eng::findField(gm, "skpAct")->get()); }
int interstitials() { return eng::AdService::instance().interstitialRequests(); }

class GameMngerTest : public LevelTest {
 protected:
  void pressBack() {
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, false);
    frames(1, racetest::kDt);
  }
  // Skips the intro on the first frame, so the race runs from 5 s on.
  void startRacing(int index = kLevel1, const std::string& name = "level1") {
    loadLevel(index, name);
    frames(1, racetest::kDt);
    lv.gm->skiped();
    runFor(5.1f);
    ASSERT_TRUE(AutoRace::st);
    ASSERT_TRUE(lv.ui->activeSelf());
  }
};

TEST_F(GameMngerTest, CreationResetsFlagsVolumeReturnPathAndDropsTheMenuMusic) {
  GameMnger::mf = GameMnger::mc = GameMnger::p = true;
  GameMnger::carLevelchecher = 7;
  engine().setVolume(0.0f);
  eng::Object& music = engine().createObject("Music");
  music.tag = "music";
  engine().dontDestroyOnLoad(music);
  eng::Ref<eng::Object> musicRef(&music);

  loadLevel(kLevel1, "level1");
  frames(1, racetest::kDt);

  EXPECT_FALSE(GameMnger::mf || GameMnger::mc || GameMnger::p);
  EXPECT_EQ(GameMnger::carLevelchecher, 0);
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_FALSE(musicRef);
  EXPECT_EQ(lv.gm->Opponent.get(), lv.opponent);
  EXPECT_EQ(lv.gm->Player.get(), lv.player);
  EXPECT_EQ(lv.gm->lt.get(), lv.chase);
  EXPECT_FALSE(lv.chase->isEnabled());
  EXPECT_FALSE(lv.ui->activeSelf());
}

TEST_F(GameMngerTest, IntroCountdownAndRaceStartRunOnTheirClock) {
  loadLevel(kLevel1, "level1");
  runFor(7.9f);
  EXPECT_FALSE(lv.startCounter->activeSelf());
  EXPECT_TRUE(lv.skip->activeSelf());
  runFor(0.2f);  // 8 s: the countdown
  EXPECT_TRUE(lv.startCounter->activeSelf());
  EXPECT_TRUE(lv.countdownSound->isPlaying());
  EXPECT_FALSE(lv.skip->activeSelf());
  EXPECT_EQ(lv.introAnim->playing(), "Take 001");
  runFor(4.8f);
  EXPECT_FALSE(AutoRace::st);
  EXPECT_FALSE(lv.ui->activeSelf());
  runFor(0.2f);  // 13 s: the race starts
  EXPECT_TRUE(AutoRace::st);
  EXPECT_TRUE(lv.ui->activeSelf());
  EXPECT_TRUE(lv.chase->isEnabled());
  EXPECT_FALSE(lv.animator->isEnabled());
  EXPECT_FALSE(lv.wall1->activeSelf());
  EXPECT_FALSE(lv.wall2->activeSelf());
  EXPECT_TRUE(lv.intro->activeSelf());
  runFor(5.0f);  // 10 s after the countdown began the intro animation goes
  EXPECT_FALSE(lv.intro->activeSelf());
}

// The car-strength check at 2 s, by build index and stored car.
TEST_F(GameMngerTest, CarStrengthWarningFollowsItsTable) {
  struct Case {
    int index;
    const char* scene;
    int car;
    bool warns;
  };
  const Case cases[] = {
      {6, "level4", 0, true},  {6, "level4", 1, false},  {7, "level5", 1, true},   {7, "level5", 2, false},
      {8, "level6", 2, true},  {8, "level6", 3, false},  {9, "level7", 2, true},   {10, "level8", 2, true},
      {10, "level8", 3, false}, {11, "level9", 3, true}, {11, "level9", 4, false}, {12, "level10", 5, true},
      {12, "level10", 6, false}, {3, "level1", 0, false}, {5, "level3", 0, false}, {13, "levelTutorial", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " car " + std::to_string(c.car));
    engine().time.setTimeScale(1.0f);
    prefs.setInt(keys::kCurrentCar, c.car);
    loadLevel(c.index, c.scene);
    runFor(1.9f);
    EXPECT_EQ(timeScale(), 1.0f);
    runFor(0.2f);
    EXPECT_EQ(timeScale(), c.warns ? 0.0f : 1.0f);
    EXPECT_EQ(lv.risk->activeSelf(), c.warns);
    EXPECT_EQ(lv.skip->activeSelf(), !c.warns);
  }
}

TEST_F(GameMngerTest, WarningFreezesTheIntroUntilGoThenTheCountdownComesSixSecondsLater) {
  loadLevel(kLevel4, "level4");  // car 0 is too weak here
  runFor(2.1f);
  ASSERT_TRUE(lv.risk->activeSelf());
  EXPECT_TRUE(skpAct(*lv.gm));
  runFor(30.0f);  // frozen: nothing moves on
  EXPECT_FALSE(lv.startCounter->activeSelf());

  lv.gm->go();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(lv.risk->activeSelf());
  EXPECT_TRUE(lv.skip->activeSelf());
  runFor(5.8f);
  EXPECT_FALSE(lv.startCounter->activeSelf());
  runFor(0.3f);
  EXPECT_TRUE(lv.startCounter->activeSelf());
}

TEST_F(GameMngerTest, SkipBeforeTheCheckStartsTheCountdownAndTheWarningPausesItsSound) {
  loadLevel(kLevel4, "level4");
  runFor(1.0f);
  lv.gm->skiped();
  EXPECT_TRUE(lv.startCounter->activeSelf());
  EXPECT_FALSE(lv.skip->activeSelf());
  EXPECT_EQ(lv.animator->currentState(), "startend");
  EXPECT_TRUE(lv.countdownSound->isPlaying());

  runFor(1.1f);  // the check still comes at 2 s
  EXPECT_TRUE(lv.risk->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(lv.countdownSound->isPaused());
  EXPECT_FALSE(skpAct(*lv.gm));

  lv.gm->go();
  EXPECT_TRUE(lv.countdownSound->isPlaying());
  EXPECT_FALSE(lv.skip->activeSelf());  // it was already gone
  runFor(3.7f);                         // about 4 s of countdown were left at the freeze
  EXPECT_FALSE(AutoRace::st);
  runFor(0.4f);
  EXPECT_TRUE(AutoRace::st);
  runFor(10.0f);  // the skipped intro's own enab never comes: one race start only
  EXPECT_FALSE(lv.gm->isInvoking("enab1"));
}

TEST_F(GameMngerTest, PauseFreezesHalfASecondLater) {
  startRacing();
  const int adsBefore = interstitials();
  lv.gm->pause();
  EXPECT_TRUE(GameMnger::p);
  EXPECT_TRUE(lv.pausePanel->activeSelf());
  EXPECT_FALSE(lv.ui->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);
  EXPECT_EQ(interstitials(), adsBefore + 1);
  runFor(0.45f);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pchk(*lv.gm));
  runFor(0.1f);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(pchk(*lv.gm));

  lv.gm->unpause();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(GameMnger::p);
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_TRUE(lv.ui->activeSelf());
  EXPECT_FALSE(lv.pausePanel->activeSelf());
  EXPECT_TRUE(pchk(*lv.gm));  // a resume from the panel leaves it set
}

TEST_F(GameMngerTest, PauseOutsideTheRaceOnlyMutesAndShowsAnAdvert) {
  loadLevel(kLevel1, "level1");
  runFor(1.0f);  // the intro
  const int adsBefore = interstitials();
  lv.gm->pause();
  EXPECT_FALSE(GameMnger::p);
  EXPECT_FALSE(lv.pausePanel->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);
  EXPECT_EQ(interstitials(), adsBefore + 1);
  EXPECT_NE(engine().findPath("One shot audio"), nullptr);  // the click
  runFor(1.0f);
  EXPECT_EQ(timeScale(), 1.0f);
}

// A resume inside the half second before the freeze withdraws the freeze,
// both before mediation has run and between mediation and timeStop.
TEST_F(GameMngerTest, ResumeBeforeTheFreezeKeepsTheRaceRunning) {
  for (float resumeAfter : {0.1f, 0.35f}) {
    SCOPED_TRACE(resumeAfter);
    startRacing();
    lv.gm->pause();
    runFor(resumeAfter);
    lv.gm->unpause();
    runFor(1.0f);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(GameMnger::p);
    EXPECT_TRUE(lv.ui->activeSelf());
    EXPECT_FALSE(pchk(*lv.gm));
  }
}

TEST_F(GameMngerTest, FailureWhilePausedStillFreezesAfterAResume) {
  startRacing();
  lv.gm->pause();
  runFor(0.1f);
  lv.gm->MissionFailed();
  runFor(0.1f);
  lv.gm->unpause();  // a result panel is up: the resume does nothing more
  EXPECT_TRUE(lv.missionFail->activeSelf());
  runFor(0.6f);
  EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(GameMngerTest, BackKeyPausesAndResumesOnlyOnceFrozen) {
  startRacing();
  pressBack();
  EXPECT_TRUE(GameMnger::p);
  runFor(0.2f);
  pressBack();  // not yet frozen, no earlier freeze: nothing
  EXPECT_TRUE(GameMnger::p);
  EXPECT_TRUE(lv.pausePanel->activeSelf());
  runFor(0.4f);
  ASSERT_EQ(timeScale(), 0.0f);
  pressBack();
  EXPECT_FALSE(GameMnger::p);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pchk(*lv.gm));

  // A resume from the panel keeps Pchk: the next pause resumes on the key at once.
  pressBack();
  runFor(0.6f);
  lv.gm->unpause();
  ASSERT_TRUE(pchk(*lv.gm));
  pressBack();
  ASSERT_TRUE(GameMnger::p);
  runFor(0.1f);
  pressBack();
  EXPECT_FALSE(GameMnger::p);
  EXPECT_FALSE(pchk(*lv.gm));
  runFor(1.0f);
  EXPECT_EQ(timeScale(), 1.0f);  // and the withdrawn freeze never comes
}

TEST_F(GameMngerTest, BackKeyDuringTheIntroMutesWithoutPausing) {
  loadLevel(kLevel1, "level1");
  runFor(1.0f);
  pressBack();
  EXPECT_FALSE(GameMnger::p);
  EXPECT_EQ(engine().volume(), 0.0f);
}

// Rewards and unlocks by the name of the loaded scene.
TEST_F(GameMngerTest, CompletionPaysAndUnlocksByScene) {
  struct Case {
    int index;
    const char* scene;
    int unlockedBefore;
    int unlockedAfter;
    int reward;
  };
  const Case cases[] = {
      {3, "level1", 1, 2, 8000},      {3, "level1", 5, 5, 8000},       {4, "level2", 2, 3, 8000},
      {5, "level3", 3, 4, 10000},     {8, "level6", 6, 7, 12000},      {9, "level7", 7, 8, 14000},
      {11, "level9", 9, 10, 16000},   {12, "level10", 10, 10, 16000},  {13, "levelTutorial", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine().time.setTimeScale(1.0f);
    prefs.setInt(keys::kUnlockedLevel, c.unlockedBefore);
    prefs.setInt(keys::kCash, 500);
    prefs.setInt(keys::kCurrentCar, 9);  // strong enough everywhere
    loadLevel(c.index, c.scene);
    runFor(0.1f);
    eng::Ref<eng::Object> player(lv.player), opponent(lv.opponent);
    const int adsBefore = interstitials();

    lv.gm->MissionCompleted();
    EXPECT_EQ(prefs.getInt(keys::kUnlockedLevel), c.unlockedAfter);
    EXPECT_EQ(prefs.getInt(keys::kCash), 500 + c.reward);
    EXPECT_TRUE(GameMnger::mc);
    EXPECT_TRUE(lv.missionComplete->activeSelf());
    EXPECT_FALSE(lv.ui->activeSelf());
    EXPECT_FALSE(lv.follower->isEnabled());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(interstitials(), adsBefore + 1);
    frames(1, racetest::kDt);
    EXPECT_FALSE(player);
    EXPECT_FALSE(opponent);

    lv.gm->MissionCompleted();  // a second report of the same win
    EXPECT_EQ(prefs.getInt(keys::kCash), 500 + c.reward);
    EXPECT_EQ(interstitials(), adsBefore + 1);
  }
}

TEST_F(GameMngerTest, FailuresFreezeLaterAndOnlyTheEndPointOneRemovesTheCars) {
  for (bool endPoint : {true, false}) {
    SCOPED_TRACE(endPoint ? "MissionFailed" : "MissionFailed2");
    startRacing();
    eng::Ref<eng::Object> player(lv.player);
    const int adsBefore = interstitials();
    endPoint ? lv.gm->MissionFailed() : lv.gm->MissionFailed2();
    EXPECT_TRUE(GameMnger::mf);
    EXPECT_TRUE(lv.missionFail->activeSelf());
    EXPECT_FALSE(lv.ui->activeSelf());
    EXPECT_EQ(interstitials(), adsBefore + 1);
    EXPECT_EQ(lv.follower->isEnabled(), !endPoint);
    EXPECT_EQ(engine().volume(), endPoint ? 1.0f : 0.0f);
    runFor(0.45f);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(static_cast<bool>(player), !endPoint);
    runFor(0.1f);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(pchk(*lv.gm));
    lv.gm->pause();  // no pause on a result panel
    EXPECT_FALSE(GameMnger::p);
    engine().time.setTimeScale(1.0f);
  }
}

TEST_F(GameMngerTest, NextUnlocksWhateverTheOutcomeAndLoadsTheLevelSelect) {
  struct Case {
    int index;
    const char* scene;
    int unlockedBefore;
    int unlockedAfter;
  };
  const Case cases[] = {{4, "level2", 1, 3}, {6, "level4", 4, 5}, {6, "level4", 8, 8}, {12, "level10", 10, 10},
                        {13, "levelTutorial", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    prefs.setInt(keys::kUnlockedLevel, c.unlockedBefore);
    prefs.setInt(keys::kCurrentCar, 9);
    loadLevel(c.index, c.scene);
    runFor(0.1f);
    lv.gm->MissionFailed();
    runFor(0.6f);
    lv.gm->next();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(prefs.getInt(keys::kUnlockedLevel), c.unlockedAfter);
    frames(1, racetest::kDt);
    EXPECT_EQ(engine().scenes.activeName(), "levels");
  }
}

TEST_F(GameMngerTest, StoreRecordsTheLevelToReturnTo) {
  loadLevel(kLevel4, "level4");
  runFor(2.1f);
  ASSERT_TRUE(lv.risk->activeSelf());
  lv.gm->store();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(GameMnger::carLevelchecher, kLevel4);
  frames(1, racetest::kDt);
  EXPECT_EQ(engine().scenes.activeName(), "store");
  EXPECT_EQ(GameMnger::carLevelchecher, kLevel4);  // the garage reads it later
}

TEST_F(GameMngerTest, ReplayAndMenuLeaveAtFullSpeed) {
  startRacing();
  lv.gm->pause();
  runFor(0.6f);
  lv.gm->replay();
  EXPECT_EQ(timeScale(), 1.0f);
  frames(1, racetest::kDt);
  EXPECT_EQ(engine().scenes.activeName(), "level1");
  EXPECT_FALSE(GameMnger::p);           // a new race manager
  EXPECT_EQ(engine().volume(), 1.0f);  // its creation brings the volume back

  lv.gm->pause();  // mutes, does not pause: the intro
  lv.gm->Menu();
  EXPECT_EQ(engine().volume(), 1.0f);
  frames(1, racetest::kDt);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
}

}  // namespace

namespace {

// Out of sight (a hidden page, a phone upright, a minimised window) the
// running race pauses on its panel as the back key leaves it, and stays
// paused once back; in the intro nothing pauses, nor is an advert asked for.
TEST_F(GameMngerTest, GoingAwayPausesARunningRaceOnly) {
  loadLevel(kLevel1, "level1");
  frames(1, racetest::kDt);
  const int adsBefore = interstitials();
  engine().app.away = true;
  runFor(1.0f);
  EXPECT_FALSE(GameMnger::p) << "the intro paused";
  EXPECT_EQ(interstitials(), adsBefore);
  engine().app.away = false;

  lv.gm->skiped();
  runFor(5.1f);
  ASSERT_TRUE(AutoRace::st);
  engine().app.away = true;
  frames(1, racetest::kDt);
  EXPECT_TRUE(GameMnger::p);
  EXPECT_TRUE(lv.pausePanel->activeSelf());
  EXPECT_FALSE(lv.ui->activeSelf());
  engine().app.away = false;
  runFor(1.0f);
  EXPECT_TRUE(GameMnger::p) << "coming back resumed the race by itself";
  EXPECT_EQ(engine().time.timeScale(), 0.0f);
}

}  // namespace
