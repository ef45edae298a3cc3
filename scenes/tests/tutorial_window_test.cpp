// The tutorial level in a real window (under Xvfb): frozen at the first
// shift lesson, the pointing hand over the gear-up control and its
// instruction are drawn, checked by pixels and kept as
// artifacts/tutorial.png; a pause taken during the lesson puts its panel
// over the hand (artifacts/tutorial_paused.png).
#include "scenes/tests/screen_window_fixture.h"

#include "scenes/tutorial_scene.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"

namespace {

class TutorialWindow : public screentest::ScreenWindow {
 protected:
  TutorialWindow() { tutorial::registerTutorial(engine()); }

  // The tutorial with its intro skipped, run on until the first shift
  // lesson shows its hand (at most 30 s of play); null without the hand.
  eng::Object* firstLessonHand() {
    engine().loadNow(scenes::kLevelTutorialIndex);
    frames(1);
    engine().findObjectOfType<GameMnger>()->skiped();
    eng::Object* hand = engine_->findPath("Canvas/Coach/ShiftingHand");
    for (int i = 0; hand && i < 60 * 30 && !hand->activeSelf(); ++i) frames(1);
    return hand;
  }
};

TEST_F(TutorialWindow, TheFirstLessonShowsAHandAtTheGearUpControl) {
  eng::Object* hand = firstLessonHand();
  ASSERT_TRUE(hand && hand->activeSelf()) << "the first shift lesson";
  ASSERT_EQ(engine().time.timeScale(), 0.0f);
  openWindow();
  drawnFrame();
  drawnFrame();
  save("tutorial.png");

  EXPECT_GT(pixelsOfElement("Canvas/Coach/ShiftingHand/Hand"), 5000) << "the hand";
  EXPECT_GT(pixelsOfElement("Canvas/Coach/ShiftingHand/Tip/Text"), 800) << "its instruction";
  // Skin in the fist, above the fingertip.
  const screentest::Pixel skin = at(uiPoint("Canvas/Coach/ShiftingHand/Hand", {0.6f, 0.65f}));
  EXPECT_GT(skin.r, 200);
  EXPECT_GT(skin.r, skin.b + 40);
  // The fingertip touches the gear-up control: the bottom of the hand lies
  // inside the control's rectangle.
  const glm::vec2 tip = uiPoint("Canvas/Coach/ShiftingHand/Hand", {0.5f, 0.0f});
  const glm::vec2 a = uiPoint("Canvas/GamePlayUI/Controls/GearUp", {0.0f, 0.0f});
  const glm::vec2 b = uiPoint("Canvas/GamePlayUI/Controls/GearUp", {1.0f, 1.0f});
  EXPECT_GT(tip.x, std::min(a.x, b.x));
  EXPECT_LT(tip.x, std::max(a.x, b.x));
  EXPECT_GE(tip.y + 12.0f, std::min(a.y, b.y)) << "no higher than a hair above the control's top";
  EXPECT_LT(tip.y, std::max(a.y, b.y));
}

// A pause during a lesson (the back key, or the window losing the focus)
// shows the pause panel over the frozen lesson: the hand and its tip go
// under the panel's dimmed backdrop, and the panel's own text is not
// covered by the tip.
TEST_F(TutorialWindow, APauseDuringALessonDrawsItsPanelOverTheHand) {
  eng::Object* hand = firstLessonHand();
  ASSERT_TRUE(hand && hand->activeSelf()) << "the first shift lesson";
  openWindow();
  drawnFrame();
  const screentest::Pixel before = at(uiPoint("Canvas/Coach/ShiftingHand/Hand", {0.6f, 0.65f}));
  ASSERT_GT(before.r, 200) << "the hand's skin, lit, before the pause";

  engine().findObjectOfType<GameMnger>()->pause();
  frames(40);
  ASSERT_TRUE(engine_->findPath("Canvas/Pause")->activeInHierarchy());
  ASSERT_TRUE(hand->activeSelf()) << "the lesson waits under the pause";
  drawnFrame();
  drawnFrame();
  save("tutorial_paused.png");

  const screentest::Pixel skin = at(uiPoint("Canvas/Coach/ShiftingHand/Hand", {0.6f, 0.65f}));
  EXPECT_LT(skin.luma(), before.luma() * 2 / 3) << "the hand is dimmed by the pause's backdrop";
  // The tip's white letters, which lay over the pause card's hint, are
  // dimmed with the rest of the lesson: seen where they stand beside the
  // pause card (whose own letters are white).
  const glm::vec2 a = uiPoint("Canvas/Coach/ShiftingHand/Tip/Text", {0.0f, 0.0f});
  const glm::vec2 b = uiPoint("Canvas/Coach/ShiftingHand/Tip/Text", {1.0f, 1.0f});
  const float cardRight = std::max(uiPoint("Canvas/Pause/Card", {0.0f, 0.0f}).x, uiPoint("Canvas/Pause/Card", {1.0f, 1.0f}).x);
  ASSERT_GT(std::max(a.x, b.x), cardRight + 40.0f) << "part of the tip stands beside the pause card";
  int brightest = 0;
  for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 1.0f)
    for (float x = cardRight + 2.0f; x <= std::max(a.x, b.x); x += 1.0f) brightest = std::max(brightest, at({x, y}).luma());
  EXPECT_LT(brightest, 200) << "the tip's text is under the pause's backdrop";
  EXPECT_GT(pixelsOfElement("Canvas/Pause/Card/Hint"), 300) << "the pause's hint is drawn";
}

}  // namespace
