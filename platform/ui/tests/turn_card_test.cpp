// The turn-your-phone card: up on a screen taller than wide, over everything,
// holding the game still and keeping every press from it; gone, and the game
// going on where it stood, once the screen is landscape again.
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_fixture.h"
#include "platform/ui/text.h"
#include "platform/ui/turn_card.h"

namespace eng {
namespace {

// The base fixture has already set a 1280x720 screen when the card is installed, so each test
// starts in landscape. screen() only changes the stored size; the tests run a frame before they
// look for the card's response.
class TurnCardTest : public testing::UiTest {
 protected:
  TurnCardTest() { installTurnCard(engine()); }
  TurnCard& card() { return engine().subsystem<TurnCard>(); }
  void screen(int w, int h) {
    engine().app.screenWidth = w;
    engine().app.screenHeight = h;
  }
};

TEST(TurnCardShape, OnlyAScreenTallerThanWideIsUpright) {
  struct Case {
    int w, h;
    bool upright;
  } cases[] = {{1280, 720, false}, {844, 390, false}, {390, 844, true}, {800, 800, false}, {1080, 1920, true}};
  // The square 800x800 case pins the comparison as strict: equal sides do not count as upright.
  for (Case c : cases) EXPECT_EQ(TurnCard::upright(c.w, c.h), c.upright) << c.w << "x" << c.h;
}

TEST_F(TurnCardTest, UprightScreenShowsTheCardHoldsTheGameAndKeepsPressesFromIt) {
  int clicks = 0;
  Button& b = counted("Under", {0.0f, 0.0f}, {400.0f, 200.0f}, clicks);
  frame();
  EXPECT_FALSE(card().shown());
  EXPECT_EQ(card().object(), nullptr) << "nothing is made for a landscape screen";
  tap(centre(b));
  EXPECT_EQ(clicks, 1);

  screen(390, 844);
  frame();
  ASSERT_TRUE(card().shown());
  ASSERT_NE(card().object(), nullptr);
  EXPECT_TRUE(card().object()->activeInHierarchy());
  EXPECT_EQ(card().object()->find("Title")->get<Text>()->text, "Turn your phone");
  EXPECT_TRUE(input().blocked());
  // Sampled after the card is up, so the 60 frames below, a second of real time, must add nothing
  // to it.
  const float gameTime = engine().time.time();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(engine().time.time(), gameTime) << "the game stands still under the card";
  // This is the middle of the 390x844 screen, where the centred button lies under the card;
  // without the block the tap would count as a click.
  tap({195.0f, 422.0f});
  EXPECT_EQ(clicks, 1) << "a press on the card is not the game's";

  screen(844, 390);
  frame();
  EXPECT_FALSE(card().shown());
  EXPECT_FALSE(card().object()->activeSelf());
  EXPECT_FALSE(input().blocked());
  // The look away lasts exactly one frame and starts one frame after the card lifts, so wentAway
  // is checked on three successive frames: false, true, false.
  EXPECT_FALSE(input().wentAway());
  frame();
  EXPECT_TRUE(input().wentAway()) << "the return reads as a look away: a race pauses";
  frame();
  EXPECT_FALSE(input().wentAway());
  EXPECT_GT(engine().time.time(), gameTime) << "and goes on once the screen is landscape again";
  // centre() is asked again because the button's place in pixels has changed with the screen size.
  tap(centre(b));
  EXPECT_EQ(clicks, 2);
}

TEST_F(TurnCardTest, LiftingTheCardLeavesAnotherOverlaysBlockInPlace) {
  // The block is set before the card goes up, so the card must not clear on its way out what it
  // did not set. The final setBlocked(false) shows that it leaves no block of its own behind
  // either.
  input().setBlocked(true);  // an advert card's block
  screen(390, 844);
  frame();
  screen(1280, 720);
  frame();
  EXPECT_TRUE(input().blocked());
  input().setBlocked(false);
  EXPECT_FALSE(input().blocked());
}

}  // namespace
}  // namespace eng
