// The main menu and the level select in a real window (under Xvfb), checked
// by their pixels and kept as artifacts: artifacts/menu_privacy.png,
// menu_main.png, menu_settings.png, menu_portrait.png, levels_carousel.png
// and levels_portrait.png.
#include "platform/sdl/sdl_library.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "scenes/levels_scene.h"
#include "scenes/menu_scene.h"
#include "platform/ui/text.h"
#include "scripts/frontend/daily_reward_script.h"
#include "scripts/frontend/levels.h"
#include "scripts/frontend/main_menu_controller.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

// luma() weighs red, green and blue 3:6:1 in whole numbers: white gives 255, pure green (0, 255,
// 0) gives 153.
struct Pixel {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// Holds a private preference store, the window and the last frame read back. A test stores its
// preferences, opens the window, loads a scene and calls drawnFrames(); the boxes and counts then
// describe that frame. After any change to the UI, drawnFrames() has to run again before pixels
// are checked.
class FrontEndWindow : public eng::EngineTest {
 protected:
  FrontEndWindow() {
    eng::Prefs::setCurrent(&store_);
    registerMenu(engine());
    registerLevelSelect(engine());
  }
  // The order matters: the renderer lets go of the window before it is destroyed, and the engine
  // goes while the store is still current. The engine belongs to the base class, so without the
  // reset here it would outlive store_, which is destroyed first.
  ~FrontEndWindow() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void openWindow(int w, int h) {
    eng::Window::Options o;
    o.width = w;
    o.height = h;
    o.samples = 0;
    o.vsync = false;
    window_ = std::make_unique<eng::Window>(engine(), o);
    // A fatal assertion leaves only this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(window_->ok()) << window_->error() << " (window tests run under xvfb-run)";
    renderer_ = &engine().subsystem<eng::Renderer>();
    renderer_->setWindow(window_.get());
    eng::Ui::of(engine()).attachRenderer(*renderer_);
  }

  // Needs openWindow() first. Window events are drained before each frame, but the pixels are read
  // back once, after the last one, together with the frame's width and height.
  void drawnFrames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      while (eng::sdl().PollEvent(&e)) window_->handleEvent(e);
      frames(1);
    }
    ASSERT_TRUE(renderer_->readFrame(pixels_, width_, height_));
  }

  void save(const std::string& name) {
    std::filesystem::create_directories("artifacts");
    std::string error;
    EXPECT_TRUE(renderer_->saveScreenshot("artifacts/" + name, error)) << error;
  }

  // A point outside the frame reads the nearest edge pixel, so no index leaves the buffer.
  Pixel at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes a pixel, row by row: in a 1280 wide frame the point (10, 2) starts at byte (2 *
    // 1280 + 10) * 4 = 10280. The fourth byte is not used.
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  // The screen box of a UI object.
  struct Box {
    // The edges are inclusive, so a default box, with right below left, is empty and loops over it
    // do nothing.
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
  };
  // Takes the smallest upright box round the four corners, then cuts it to the frame: corners from
  // x -20 to 300 give 0 to 300. A missing object, or one wholly outside the frame, gives an empty
  // box. It uses the size of the last frame read, so drawnFrames() has to come first.
  Box boxOf(const std::string& path) const {
    eng::Object* o = engine_->findPath(path);
    auto r = o ? eng::Ui::of(*engine_).rectOf(*o) : std::nullopt;
    if (!r) return {};
    glm::vec2 c[4];
    r->corners(c);
    Box b{1 << 30, 1 << 30, -1, -1};
    for (auto& p : c) {
      b.left = std::min(b.left, static_cast<int>(p.x));
      b.top = std::min(b.top, static_cast<int>(p.y));
      b.right = std::max(b.right, static_cast<int>(p.x));
      b.bottom = std::max(b.bottom, static_cast<int>(p.y));
    }
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    b.right = std::min(b.right, width_ - 1);
    b.bottom = std::min(b.bottom, height_ - 1);
    return b;
  }
  // Counts the pixels for which want holds, edges included. An empty box gives 0, so a "more than"
  // check also fails when the object is missing.
  template <class Want>
  int count(const Box& b, Want want) const {
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x)
        if (want(at(x, y))) ++n;
    return n;
  }
  // Both edges count: 0 to 9 across and 0 to 4 down is 10 * 5 = 50 pixels.
  int area(const Box& b) const { return b.empty() ? 0 : (b.right - b.left + 1) * (b.bottom - b.top + 1); }
  // Distinct colours (to 4 bits a channel): a picture rather than a plate.
  int colours(const Box& b) const {
    std::set<int> seen;
    for (int y = b.top; y <= b.bottom; y += 2)
      for (int x = b.left; x <= b.right; x += 2) {
        const Pixel p = at(x, y);
        // Packs the top four bits of each channel into one number: (200, 100, 50) becomes 12, 6,
        // 3, or 0xC63. Near shades, such as red 200 and 205, fall together, so slight shading does
        // not pass for a picture.
        seen.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
      }
    return static_cast<int>(seen.size());
  }

  eng::Prefs store_;
  std::unique_ptr<eng::Window> window_;
  // Borrowed from the engine, not owned; null until openWindow() has run, which the destructor
  // checks for.
  eng::Renderer* renderer_ = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

auto bright = [](Pixel p) { return p.luma() > 200; };
// Green must lead the other channels, so white does not count: (41, 173, 87) passes, as 173 is
// above 101 and 127.
auto green = [](Pixel p) { return p.g > p.r + 60 && p.g > p.b + 40; };
// The upper limit on green keeps yellow out: (255, 120, 30) passes, (255, 200, 30) does not.
auto orange = [](Pixel p) { return p.r > 200 && p.g > 60 && p.g < 170 && p.b < 90; };

// Leaves keys::kPP unset, so the privacy notice comes up first; the other landscape menu tests
// store 1 to start on the menu itself. The panels are then opened one after another through the
// controller's own methods, with fresh frames drawn before each check.
TEST_F(FrontEndWindow, TheMenuShowsTheNoticeThenThePanelsWithReadableText) {
  ASSERT_NO_FATAL_FAILURE(openWindow(1280, 720));
  engine().loadNow(scenes::kMenuIndex);
  drawnFrames(2);
  save("menu_privacy.png");
  const Box notice = boxOf("Canvas/Privacy/Card/Notice");
  ASSERT_FALSE(notice.empty());
  EXPECT_GT(count(notice, bright), 2500) << "the notice's text is drawn";
  // Half the area is enough, as the label covers part of the green.
  EXPECT_GT(count(boxOf("Canvas/Privacy/Card/Accept"), green), area(boxOf("Canvas/Privacy/Card/Accept")) / 2);
  // Nothing of the menu shows through the notice.
  EXPECT_EQ(count(boxOf("Canvas/Menu/Play"), green), 0);

  engine().findObjectOfType<MainMenuController>()->OnAccept();
  drawnFrames(2);
  save("menu_main.png");
  EXPECT_GT(count(boxOf("Canvas/Title"), orange), 4000) << "REDLINE in orange";
  EXPECT_GT(count(boxOf("Canvas/Menu/Cash"), [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 120; }), 300)
      << "the cash in gold";
  const Box play = boxOf("Canvas/Menu/Play");
  EXPECT_GT(count(play, green), area(play) / 2);
  EXPECT_GT(count(play, bright), 800) << "PLAY written on it";
  for (const char* b : {"Settings", "More", "Rate", "Quit", "DailyReward"})
    EXPECT_GT(count(boxOf(std::string("Canvas/Menu/") + b), bright), 300) << b << " has its label";

  engine().findObjectOfType<MainMenuController>()->settings();
  drawnFrames(2);
  save("menu_settings.png");
  for (const char* s : {"SoundBar", "MusicBar"}) {
    const Box bar = boxOf(std::string("Canvas/Setting/Card/") + s);
    EXPECT_GT(count(bar, green), area(bar) / 4) << s << " filled to the stored level";
  }
  EXPECT_GT(count(boxOf("Canvas/Setting/Card/SoundToggle/On"), bright), 500) << "the speaker icon";

  // The two players' names with their limits.
  auto* menu = engine().findObjectOfType<MainMenuController>();
  // Leaves the settings before the mode selection is opened, so that the names are not checked
  // with the settings panel still up.
  menu->back();
  menu->play();
  menu->twoPlayerMode();
  drawnFrames(2);
  save("menu_names.png");
  const std::string names = "Canvas/ModeSelection/Card/RecordCollection/";
  for (const char* f : {"P1Input", "P2Input"}) {
    const Box field = boxOf(names + f);
    EXPECT_GT(count(field, [](Pixel p) { return p.luma() < 80; }), 200) << f << ": its name in dark letters";
    EXPECT_GT(count(boxOf(names + f + "Limit"), [](Pixel p) { return p.luma() > 150; }), 150) << f << ": its limit";
  }
}

TEST_F(FrontEndWindow, TheDailyRewardCountsDownOnItsButton) {
  store_.setInt(keys::kPP, 1);
  eng::clock::set(eng::clock::utcMicros());  // stands still while the frames are drawn
  ASSERT_NO_FATAL_FAILURE(openWindow(1280, 720));
  engine().loadNow(scenes::kMenuIndex);
  drawnFrames(2);
  const Box button = boxOf("Canvas/Menu/DailyReward");
  // The bright pixels before the claim, kept to show at the end that the button's look has
  // changed.
  const int ready = count(button, bright);
  engine().findPath("Canvas/Menu/DailyReward")->get<DailyRewardScript>()->RewardClick();
  drawnFrames(2);
  save("menu_reward_claimed.png");
  EXPECT_GT(count(boxOf("Canvas/RewardCoins"), [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 110; }), 2000)
      << "the coins";
  // The full day can be compared exactly only because the clock is stopped; one second later the
  // text would differ.
  EXPECT_EQ(engine().findPath("Canvas/Menu/DailyReward/Text")->get<eng::Text>()->text, "24 : 00 : 00");
  // The countdown fits on the button: its digits are drawn inside it, dimmed as the button is off.
  const Box label = boxOf("Canvas/Menu/DailyReward/Text");
  EXPECT_GE(label.left, button.left);
  EXPECT_LE(label.right, button.right);
  // A lower limit than bright's 200, as dimmed digits would not reach that.
  EXPECT_GT(count(button, [](Pixel p) { return p.luma() > 120; }), 150);
  EXPECT_NE(count(button, bright), ready);
}

// A control's key badge belongs to the control: a dialog's dimmed backdrop
// dims it with the rest of the menu, for every dialog the menu opens.
TEST_F(FrontEndWindow, TheKeyBadgesGoUnderTheDialogsBackdrop) {
  store_.setInt(keys::kPP, 1);
  eng::clock::set(eng::clock::utcMicros());
  ASSERT_NO_FATAL_FAILURE(openWindow(1280, 720));
  engine().loadNow(scenes::kMenuIndex);
  drawnFrames(2);
  // The daily reward's badge, "D  (X)", straddles the button's top edge at its right end.
  const Box button = boxOf("Canvas/Menu/DailyReward");
  ASSERT_FALSE(button.empty());
  // The badge box is the button's right half, from a sixth of its height above the top edge to a
  // sixth below. A button from (100, 300) to (300, 360) gives half = 10 and a box from (200, 290)
  // to (300, 310).
  const int half = (button.bottom - button.top) / 6;
  const Box badge{button.left + (button.right - button.left) / 2, std::max(0, button.top - half), button.right,
                  button.top + half};
  // Stricter than bright: each channel must pass 200, so a light yellow such as (255, 240, 60),
  // with luma 226, is not taken for the letters.
  auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  const int open = count(badge, white);
  // Without this the zero counts below would also hold if the badge were never drawn.
  ASSERT_GT(open, 20) << "the badge's letters show on the open menu";
  auto* menu = engine().findObjectOfType<MainMenuController>();
  for (const char* dialog : {"QuitDialog", "Setting", "ModeSelection"}) {
    if (std::string(dialog) == "QuitDialog") menu->OnQuit();
    if (std::string(dialog) == "Setting") menu->settings();
    if (std::string(dialog) == "ModeSelection") menu->play();
    drawnFrames(2);
    save(std::string("menu_badge_under_") + dialog + ".png");
    EXPECT_TRUE(engine().findPath("Canvas/Menu")->activeInHierarchy()) << "the menu stays under " << dialog;
    EXPECT_EQ(count(badge, white), 0) << "the badge is dimmed under " << dialog;
    // Closes the dialog directly, so the next one opens over the plain menu and not over this
    // one's backdrop.
    engine().findPath(std::string("Canvas/") + dialog)->setActive(false);
  }
}

TEST_F(FrontEndWindow, APortraitWindowKeepsEveryControlOnScreen) {
  store_.setInt(keys::kPP, 1);
  ASSERT_NO_FATAL_FAILURE(openWindow(540, 960));
  engine().loadNow(scenes::kMenuIndex);
  drawnFrames(2);
  save("menu_portrait.png");
  for (const char* b : {"Canvas/Menu/Play", "Canvas/Menu/Quit", "Canvas/Menu/DailyReward", "Canvas/Menu/Rate"}) {
    const Box box = boxOf(b);
    // boxOf() cuts to the window, so an empty box means the control is missing or wholly off the
    // screen.
    ASSERT_FALSE(box.empty()) << b;
    EXPECT_GE(box.left, 0);
    EXPECT_LT(box.right, 540);
    EXPECT_GT(count(box, bright), 40) << b << ": its label is drawn";
  }
}

TEST_F(FrontEndWindow, TheCarouselShowsLevelPicturesOnARing) {
  store_.setInt(keys::kUnlockedLevel, 3);
  ASSERT_NO_FATAL_FAILURE(openWindow(1280, 720));
  engine().loadNow(scenes::kLevelsIndex);
  drawnFrames(150);  // the cards glide into their places
  save("levels_carousel.png");

  auto* levels = engine().findObjectOfType<Levels>();
  ASSERT_EQ(levels->frontCard(), 2);
  const Box front = boxOf("Canvas/Ring/Card3");
  ASSERT_FALSE(front.empty());
  EXPECT_GT(front.right - front.left, 300) << "the front card is big";
  EXPECT_GT(colours(front), 60) << "a painted scene, not a plate";
  EXPECT_GT(count(boxOf("Canvas/Ring/Card3/Title"), bright), 300) << "its name";
  EXPECT_GT(count(boxOf("Canvas/Ring/Card3/Badge"), bright), 100) << "its number";

  // Its neighbours stand to either side, smaller; level 4 is locked and dark.
  const Box leftCard = boxOf("Canvas/Ring/Card2"), rightCard = boxOf("Canvas/Ring/Card4");
  EXPECT_LT(leftCard.left, front.left);
  EXPECT_GT(rightCard.right, front.right);
  EXPECT_LT(rightCard.right - rightCard.left, front.right - front.left);
  // The scene painted on the card, without the near-white of the lines on
  // its record plate and of the padlock.
  auto litStrip = [&](const Box& b, int x0, int x1) {
    Box s{x0, b.top + 20, x1, b.bottom - 20};
    int sum = 0, n = 0;
    for (int y = s.top; y <= s.bottom; y += 3)
      for (int x = s.left; x <= s.right; x += 3) {
        const int luma = at(x, y).luma();
        if (luma > 200) continue;
        sum += luma;
        ++n;
      }
    return n ? sum / n : 0;
  };
  const int unlockedLuma = litStrip(leftCard, leftCard.left + 10, front.left - 10);
  const int lockedLuma = litStrip(rightCard, front.right + 10, rightCard.right - 10);
  EXPECT_GT(unlockedLuma, lockedLuma + 30) << "the locked picture is darker";
  EXPECT_TRUE(levels->nxt->interactable) << "level 3 can start";

  // The bottom row: the start button and the two turn buttons.
  EXPECT_GT(count(boxOf("Canvas/Start"), green), area(boxOf("Canvas/Start")) / 2);
  EXPECT_GT(count(boxOf("Canvas/Previous"), bright), 100);
  EXPECT_GT(count(boxOf("Canvas/NextCard"), bright), 100);
}

// The player's record on the cards: level 1 in front with its gold medal
// and best time, level 2 beside it with its bronze, level 3 locked.
TEST_F(FrontEndWindow, TheCardsShowTheMedalsAndTheBestTimes) {
  store_.setInt(keys::kUnlockedLevel, 2);
  store_.setInt("medal1", 3);
  store_.setFloat("besttime1", 22.61f);
  store_.setInt("medal2", 1);
  store_.setFloat("besttime2", 23.55f);
  ASSERT_NO_FATAL_FAILURE(openWindow(1280, 720));
  engine().loadNow(scenes::kLevelsIndex);
  auto* levels = engine().findObjectOfType<Levels>();
  levels->turnNext();  // level 1 to the front
  drawnFrames(150);
  save("levels_medals.png");
  ASSERT_EQ(levels->frontCard(), 0);
  auto gold = [](Pixel p) { return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 90; };
  auto bronze = [](Pixel p) { return p.r > 150 && p.g > 80 && p.g < 150 && p.b < 90 && p.r > p.g + 50; };
  const Box disc = boxOf("Canvas/Ring/Card1/Record/MedalDisc");
  ASSERT_FALSE(disc.empty());
  EXPECT_GT(count(disc, gold), area(disc) / 2) << "a gold disc";
  EXPECT_GT(count(boxOf("Canvas/Ring/Card1/Record/First"), gold), 150) << "GOLD MEDAL, in gold";
  EXPECT_GT(count(boxOf("Canvas/Ring/Card1/Record/Second"), [](Pixel p) { return p.luma() > 150; }), 150)
      << "the best time";
  EXPECT_EQ(count(disc, bronze), 0);
  // Level 2's card stands to the right, its bronze disc seen past level 1's.
  const Box bronzeDisc = boxOf("Canvas/Ring/Card2/Record/MedalDisc");
  EXPECT_GT(count(bronzeDisc, bronze), area(bronzeDisc) / 4) << "a bronze disc";
}

// On a phone held sideways the front card is a couple of hundred pixels
// wide: its record lines must still be letters a player reads, clear of the
// level's name on the band.
TEST_F(FrontEndWindow, OnAPhoneTheFrontCardsRecordLinesAreReadable) {
  ASSERT_NO_FATAL_FAILURE(openWindow(844, 390));
  engine().loadNow(scenes::kLevelsIndex);
  drawnFrames(150);
  save("levels_phone.png");
  // The rows of a box holding near-white ink, first to last.
  auto inkHeight = [&](const Box& b) {
    int first = -1, last = -1;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x)
        if (bright(at(x, y))) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  };
  const std::string card = "Canvas/Ring/Card1/";
  for (const char* line : {"Record/First", "Record/Second"}) {
    SCOPED_TRACE(line);
    EXPECT_GE(inkHeight(boxOf(card + line)), 10) << "letters a player reads";
  }
  EXPECT_LT(boxOf(card + "Record").bottom, boxOf(card + "Title").top) << "the plate clear of the name";
}

TEST_F(FrontEndWindow, ThePortraitCarouselKeepsTheFrontCardAndTheButtons) {
  ASSERT_NO_FATAL_FAILURE(openWindow(540, 960));
  engine().loadNow(scenes::kLevelsIndex);
  drawnFrames(150);
  save("levels_portrait.png");
  const Box front = boxOf("Canvas/Ring/Card1");
  EXPECT_GE(front.left, 0);
  EXPECT_LT(front.right, 540);
  EXPECT_GT(colours(front), 40);
  // On the first run the scene's own drawing order stands: level 1's blue
  // sky shows across its card, no neighbour over it (just under the record
  // plate, whose lines cover the sky above).
  int sky = 0;
  const int skyRow = boxOf("Canvas/Ring/Card1/Record").bottom + 3;
  for (int x = front.left + 10; x < front.right - 10; x += 4) {
    const Pixel p = at(x, skyRow);
    if (p.b > p.r + 15) ++sky;
  }
  EXPECT_GT(sky, (front.right - front.left - 20) / 4 * 3 / 4) << "level 1's card is drawn on top";
  for (const char* b : {"Canvas/Start", "Canvas/Previous", "Canvas/NextCard", "Canvas/Back"}) {
    const Box box = boxOf(b);
    EXPECT_GE(box.left, 0) << b;
    EXPECT_LT(box.right, 540) << b;
  }
}

}  // namespace
