/*
 * Checks layout, hit-testing and press handling through the public path: controls are built on the
 * fixture's canvas, events go into Input, and a frame lets Ui read them. The layout tests compare
 * pixel rectangles with worked-out numbers; the others count clicks. An event does nothing until
 * frame() runs, so a press and its release mostly go in separate frames. The click handlers hold
 * references to counters local to each test.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_fixture.h"

namespace eng::testing {
namespace {

// Screen rectangle (left, top, right, bottom) of an element.
glm::vec4 screenBox(Ui& ui, const Object& o) {
  glm::vec2 c[4];
  ui.rectOf(o)->corners(c);
  // Two opposite corners describe the box only while the element is not turned, so the test with
  // turned elements taps points instead.
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The tolerance of a hundredth of a pixel absorbs float rounding, as a scale of 2/3 has no exact
// float value.
void expectBox(glm::vec4 got, glm::vec4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << "component " << i;
}

TEST_F(UiTest, LayoutScalesFromTheReferenceCanvasByAnchorAndPivot) {
  struct Case {
    const char* what;
    glm::vec2 anchor, pos, size;
    glm::vec4 box;  // at 1280x720, scale 2/3
  };
  // The pivot is the anchor, so a position is the inset of that same corner. Top right: 60 units
  // are 40 pixels, so the right edge is 1280 - 40 = 1240; 150 units are 100 pixels, so the left
  // edge is 1140. Offsets run upwards, hence -30 for 20 pixels down.
  const Case cases[] = {
      {"centre", ui::Center, {0, 0}, {300, 150}, {540, 310, 740, 410}},
      {"top right, inset", ui::TopRight, {-60, -30}, {150, 90}, {1140, 20, 1240, 80}},
      {"bottom left, offset up", ui::BottomLeft, {30, 60}, {90, 30}, {20, 660, 80, 680}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& o = ui::element(*canvasObject, c.what, c.anchor, c.pos, c.size);
    expectBox(screenBox(uiOf(), o), c.box);
  }
  // The number is a margin on all four sides: 30 units are 20 pixels.
  Object& p = ui::panel(*canvasObject, "panel", 30.0f);
  expectBox(screenBox(uiOf(), p), {20, 20, 1260, 700});
}

TEST_F(UiTest, ResizingKeepsTheLayoutProportional) {
  Object& o = ui::element(*canvasObject, "o", ui::TopRight, {-60, -30}, {150, 90});
  Object& centred = ui::element(*canvasObject, "c", ui::Center, {0, 0}, {300, 150});
  struct Case {
    int w, h;
    glm::vec4 corner, middle;
  };
  const Case cases[] = {
      {1920, 1080, {1710, 30, 1860, 120}, {810, 465, 1110, 615}},
      {640, 360, {570, 10, 620, 40}, {270, 155, 370, 205}},
      // 4:3: the width decides (scale 0.5); the canvas gains height.
      {960, 720, {855, 15, 930, 60}, {405, 322.5f, 555, 397.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // No frame is needed after the change: rectOf() works the rectangle out from the current
    // screen size on each call.
    engine().app.screenWidth = c.w;
    engine().app.screenHeight = c.h;
    expectBox(screenBox(uiOf(), o), c.corner);
    expectBox(screenBox(uiOf(), centred), c.middle);
  }
}

TEST_F(UiTest, LaterSiblingIsOnTopAndTakesThePress) {
  int a = 0, b = 0;
  Button& first = counted("A", {0, 0}, {300, 150}, a);
  counted("B", {100, 0}, {300, 150}, b);
  // A spans x 540 to 740 and B about 607 to 807, so the point at x = 700 lies in both.
  const glm::vec2 overlap = centre(first) + glm::vec2(60, 0);
  tap(overlap);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  first.object().setSiblingIndex(5);  // past the end: the last place
  EXPECT_EQ(first.object().siblingIndex(), 1);
  tap(overlap);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

// The cover is a later sibling and twice the button's size, so the tap meets it first. Only an
// active, enabled graphic that is a raycast target can stop the press, whether or not it can do
// anything with it.
TEST_F(UiTest, WhatIsOnTopDecidesWhetherThePressGetsThrough) {
  struct Case {
    const char* what;
    std::function<void(Object& cover)> make;
    int clicks;  // of the button underneath
  };
  const Case cases[] = {
      {"a label lets it through", [](Object& c) { c.add<Text>().text = "hello"; }, 1},
      {"a panel image swallows it", [](Object& c) { c.add<Image>(); }, 0},
      {"an image that is no raycast target lets it through", [](Object& c) { c.add<Image>().raycastTarget = false; }, 1},
      {"a disabled button swallows it", [](Object& c) { c.add<Button>().interactable = false; }, 0},
      {"a disabled button that is no raycast target lets it through",
       [](Object& c) {
         Button& b = c.add<Button>();
         b.interactable = false;
         b.raycastTarget = false;
       },
       1},
      {"an inactive panel is not there",
       [](Object& c) {
         c.add<Image>();
         c.setActive(false);
       },
       1},
      {"a switched-off image is not there", [](Object& c) { c.add<Image>().setEnabled(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    Button& under = counted("under", {0, 0}, {300, 150}, clicks);
    Object& cover = ui::element(*canvasObject, "cover", ui::Center, {0, 0}, {600, 300});
    c.make(cover);
    tap(centre(under));
    EXPECT_EQ(clicks, c.clicks);
    // The button's handler refers to this round's counter, so the button has to go before the next
    // round starts; the cover goes too, to leave the canvas empty.
    engine().destroy(under.object());
    engine().destroy(cover);
    frame();
  }
}

TEST_F(UiTest, NonInteractableButtonNeverClicks) {
  int clicks = 0;
  Button& b = counted("B", {0, 0}, {300, 150}, clicks);
  b.interactable = false;
  tap(centre(b));
  // A direct call is refused as well, not just a press that came from a finger.
  b.click();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b.isPressed());
  b.interactable = true;
  tap(centre(b));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
  int left = 0, right = 0;
  Button& l = counted("P1", {-600, 0}, {300, 150}, left);
  Button& r = counted("P2", {600, 0}, {300, 150}, right);
  touch(1, TouchPhase::Began, centre(l));
  touch(2, TouchPhase::Began, centre(r));
  frame();
  EXPECT_TRUE(l.isPressed());
  EXPECT_TRUE(r.isPressed());
  // The second finger lifts first, which shows that a release is matched by finger id and leaves
  // the other press alone.
  touch(2, TouchPhase::Ended, centre(r));
  frame();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(l.isPressed());
  touch(1, TouchPhase::Ended, centre(l));
  frame();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(l.isPressed());
}

// A press that slides from A to B clicks neither: the release is not over A, and B never took the
// press.
TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameControl) {
  int a = 0, b = 0, downs = 0;
  Button& ba = counted("A", {-400, 0}, {300, 150}, a);
  Button& bb = counted("B", {400, 0}, {300, 150}, b);
  ba.onDown.add([&] { ++downs; });
  touch(1, TouchPhase::Began, centre(ba));
  frame();
  EXPECT_EQ(downs, 1);  // at the moment of the press
  touch(1, TouchPhase::Moved, centre(bb));
  frame();
  touch(1, TouchPhase::Ended, centre(bb));
  frame();
  EXPECT_EQ(a + b, 0);
  // Here the touch ends over the control it began on, so only the cancelled phase can keep the
  // click away.
  touch(1, TouchPhase::Began, centre(ba));
  frame();
  touch(1, TouchPhase::Canceled, centre(ba));  // the platform took the touch away
  frame();
  EXPECT_EQ(a, 0);
}

TEST_F(UiTest, TurnedElementsAreHitWhereTheyAreDrawn) {
  int clicks = 0;
  Button& needle = counted("needle", {0, 0}, {600, 60}, clicks);
  // The bar is 400x40 pixels, reaching 200 to either side and 20 up and down. Turned by 90 degrees
  // about its centre, it reaches 20 sideways and 200 up and down, so a point 150 to the side now
  // misses.
  needle.transform().setLocalEulerAngles({0, 0, 90});  // now tall and thin
  const glm::vec2 c = centre(needle);
  tap(c + glm::vec2(150, 0));  // inside the unturned bar, outside the turned one
  EXPECT_EQ(clicks, 0);
  tap(c + glm::vec2(0, -150));
  EXPECT_EQ(clicks, 1);
  // This replaces the quarter turn, so the bar is wide again. Seen from behind it covers the same
  // pixels and must still take the press.
  needle.transform().setLocalEulerAngles({0, 180, 0});  // mirrored: the same place
  tap(c + glm::vec2(150, 0));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, HigherSortingOrderCanvasIsOnTop) {
  int low = 0, high = 0;
  counted("low", {0, 0}, {300, 150}, low);
  Object& top = ui::canvas(engine(), "Top", 5);
  Button& h = ui::button(top, "high", ui::Center, {0, 0}, {300, 150}, "high");
  h.onClick.add([&] { ++high; });
  // Made first, drawn last: order is by sortingOrder.
  canvasObject->get<Canvas>()->sortingOrder = 0;
  tap({640, 360});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  // Now -1 sorts below 0, so the same tap goes to the other canvas; the order is read afresh for
  // each press.
  top.get<Canvas>()->sortingOrder = -1;
  tap({640, 360});
  EXPECT_EQ(low, 1);
}

// Shortcuts obey the same cover rule as fingers: the key works only while a press at the control's
// centre would reach it.
TEST_F(UiTest, KeysAndPadButtonsPressUncoveredControlsOnly) {
  int clicks = 0;
  Button& b = counted("Go", {0, 0}, {300, 150}, clicks);
  b.key = Key::Space;
  b.padButton = PadButton::A;
  EXPECT_EQ(b.hintText(), "Space  (A)");
  input().keyEvent(Key::Space, true);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.isPressed());  // while the key is held
  input().keyEvent(Key::Space, false);
  frame();
  EXPECT_FALSE(b.isPressed());
  // Press and release arrive before the same frame, and the click must not be lost.
  input().padButtonEvent(0, PadButton::A, true);
  input().padButtonEvent(0, PadButton::A, false);
  frame();
  EXPECT_EQ(clicks, 2);
  // More keys press it too; Left and Right Shift show as one on the hint.
  b.altKeys = {Key::Up, Key::LeftShift, Key::RightShift};
  EXPECT_EQ(b.hintText(), "Space / Up / Shift  (A)");
  // Each of the three keys adds one click, from 2 to 5. The second frame lets the held state end
  // before the next key.
  for (Key k : b.altKeys) {
    input().keyEvent(k, true);
    input().keyEvent(k, false);
    frame();
    frame();
  }
  EXPECT_EQ(clicks, 5);
  frame();
  // The dialog's image takes the raycast at the button's centre and has no control of its own, so
  // the key finds the button covered.
  Object& dialog = ui::panel(*canvasObject, "Dialog");
  dialog.add<Image>();
  input().keyEvent(Key::Space, true);
  input().keyEvent(Key::Space, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 5);  // covered by the dialog
}

TEST_F(UiTest, ControlsStillTakePressesAndKeysWhileTheGamesInputIsBlocked) {
  // A modal overlay's own controls, while the game reads nothing.
  int clicks = 0;
  Button& b = counted("Close", {0, 0}, {300, 150}, clicks);
  b.key = Key::Escape;
  // Blocking hides input from the game's reads; Ui reads the unblocked frame, so its controls go
  // on working.
  input().setBlocked(true);
  tap(centre(b));
  EXPECT_EQ(clicks, 1);
  input().keyEvent(Key::Escape, true);
  frame();
  EXPECT_EQ(clicks, 2);
  // The same Escape press that clicked the button stays hidden from the game.
  EXPECT_FALSE(input().backPressed());
  input().keyEvent(Key::Escape, false);
  frame();
}

TEST_F(UiTest, MouseIsThePointerWhereItIsNoFinger) {
  engine().app.platform = PlatformKind::WindowsDesktop;
  int clicks = 0;
  Button& b = counted("B", {0, 0}, {300, 150}, clicks);
  input().mouseMoveEvent(input().fromTopLeft(centre(b)));
  // Ui handles the button going down before it handles it going up, so both can arrive before one
  // frame and still click.
  input().mouseButtonEvent(0, true);
  input().mouseButtonEvent(0, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PressedControlDestroyedMidPressIsForgotten) {
  int clicks = 0;
  Button& b = counted("B", {0, 0}, {300, 150}, clicks);
  const glm::vec2 c = centre(b);
  touch(1, TouchPhase::Began, c);
  frame();
  // Ui still lists finger 1 for this button, but through a Ref that gives null once the button is
  // gone, so the later release finds nothing to click.
  engine().destroy(b.object());
  frame();
  touch(1, TouchPhase::Ended, c);
  frame();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace eng::testing
