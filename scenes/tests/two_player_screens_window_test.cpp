// The two-player screens in a real window (under Xvfb) at a desktop's and a
// phone's landscape size, with names of the widest letters and a stored name
// far over the menu's limit: the menu's fields show the whole name they hold,
// in the garage each name is drawn once over the
// chosen car, one over the other, cut to fit; on the result the winner line
// keeps to one line and each row (name, time, grades) to its place. Kept as
// artifacts/two_player_result_WxH.png and artifacts/two_player_garage_WxH.png.
#include "scenes/tests/screen_window_fixture.h"

#include <cmath>
#include <regex>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/level11_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/store_scene.h"
#include "scenes/storemul_scene.h"
#include "scripts/garage/storemul.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/multiplayer/two_player_results.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "tools/race_bot.h"

namespace {

struct Size {
  int width, height;
};

const std::string kWide(10, 'W');           // the menu's limit of the widest letter
const std::string kHuge(10000, 'M');        // a stored name no field could have made

class TwoPlayerScreens : public screentest::ScreenWindow, public ::testing::WithParamInterface<Size> {
 protected:
  TwoPlayerScreens() {
    garage::registerStoremul(engine());
    registerLevel11(engine());
    registerMenu(engine());
    store_.setString(keys::kP1, kWide);
    store_.setString(keys::kP2, kHuge);
  }
  std::string sizeName() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }

  // A UI element's rectangle on screen, top-left pixels.
  void rectOf(const std::string& path, glm::vec2& lo, glm::vec2& hi) const {
    const glm::vec2 a = uiPoint(path, {0.0f, 0.0f}), b = uiPoint(path, {1.0f, 1.0f});
    lo = glm::min(a, b);
    hi = glm::max(a, b);
  }
  // What the element draws stays inside its rectangle (a pixel of
  // smoothing and the drop shadow aside).
  void expectInside(const std::string& path, int minInk) {
    SCOPED_TRACE(path);
    eng::Object* o = engine_->findPath(path);
    ASSERT_NE(o, nullptr);
    glm::vec2 lo, hi;
    rectOf(path, lo, hi);
    const Ink ink = inkOf(*o);
    EXPECT_GT(ink.count, minInk) << "drawn";
    const float slack = 4.0f;
    EXPECT_GE(ink.min.x, lo.x - slack);
    EXPECT_GE(ink.min.y, lo.y - slack);
    EXPECT_LE(ink.max.x, hi.x + slack);
    EXPECT_LE(ink.max.y, hi.y + slack);
  }
  float scale() const { return static_cast<float>(GetParam().height) / 720.0f; }
};

TEST_P(TwoPlayerScreens, TheResultShowsBothTimesTheMarginAndTheGradesEachInItsPlace) {
  engine().loadNow(scenes::kLevel11Index);
  tools::RaceBot bot;
  bot.shift = tools::ShiftStyle::Perfect;
  bot.shift2 = tools::ShiftStyle::Early;
  frames(1);
  engine().findObjectOfType<GameMngermul>()->skiped();
  for (int i = 0; i < 60 * 20 && !AutoRace::st; ++i) frames(1);
  ASSERT_TRUE(AutoRace::st);
  for (int i = 0; i < 60 * 60 && !GameMngermul::mc; ++i) {
    bot.beforeFrame(engine());
    frames(1);
  }
  ASSERT_TRUE(GameMngermul::mc);
  auto* results = engine().findObjectOfType<TwoPlayerResults>();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(engine().findObjectOfType<GameMngermul>()->winner, 1) << "perfect shifts beat early ones";

  // The texts: both times, the winner's the shorter, the margin between
  // them, each player's grades.
  const std::string card = "Canvas/MissionComplete/Card/";
  auto text = [&](const std::string& name) { return engine_->findPath(card + name)->get<eng::Text>()->text; };
  const std::regex time(R"(~?\d+\.\d\d s)");
  EXPECT_TRUE(std::regex_match(text("P1Time"), time)) << text("P1Time");
  EXPECT_TRUE(std::regex_match(text("P2Time"), time)) << text("P2Time");
  const float t1 = results->elapsed(1), t2 = results->elapsed(2);
  EXPECT_GT(t1, 5.0f);
  EXPECT_LT(t1, t2);
  EXPECT_EQ(text("Margin"), TwoPlayerResults::marginLine(t2 - t1, text("P2Time")[0] == '~'));
  EXPECT_GE(results->grades(1).perfect, 3);
  EXPECT_EQ(results->grades(1).early, 0);
  EXPECT_GE(results->grades(2).early, 3);
  EXPECT_EQ(text("P1Grades"), TwoPlayerResults::gradesLine(results->grades(1)));
  EXPECT_EQ(text("P2ResultName"), kHuge.substr(0, 10)) << "a stored name is shown cut to the limit";

  openWindow(GetParam().width, GetParam().height);
  drawnFrame();
  drawnFrame();
  save("two_player_result_" + sizeName() + ".png");
  const float s2 = scale() * scale();
  expectInside(card + "WinnerName", static_cast<int>(3000 * s2));
  expectInside(card + "Margin", static_cast<int>(300 * s2));
  for (const char* p : {"P1", "P2"}) {
    expectInside(card + p + "ResultName", static_cast<int>(800 * s2));
    expectInside(card + p + "Time", static_cast<int>(500 * s2));
    expectInside(card + p + "Grades", static_cast<int>(300 * s2));
  }
  // The margin and the grades are letters a player reads on a phone too:
  // their ink as tall as the smallest text the game asks a player to read.
  for (const std::string name : {"Margin", "P1Grades", "P2Grades"}) {
    SCOPED_TRACE(name);
    const Ink ink = inkOf(*engine_->findPath(card + name));
    EXPECT_GE(ink.max.y - ink.min.y + 1, static_cast<int>(std::ceil(20.0f * scale()))) << text(name);
  }
}

// The first player has chosen: the second's prompt under the title and the
// first's name over the car stand apart, on a monitor and on a phone.
TEST_P(TwoPlayerScreens, InTheGarageTheFirstNameKeepsClearOfTheSecondsPrompt) {
  engine().loadNow(scenes::kStoreMulIndex);
  frames(60 * 4);  // the camera glides in and settles
  Storemul* store = engine().findObjectOfType<Storemul>();
  ASSERT_NE(store, nullptr);
  store->load();  // the first player takes the first car
  openWindow(GetParam().width, GetParam().height);
  engine().time.setTimeScale(0.0f);
  drawnFrame();
  drawnFrame();
  save("two_player_garage_prompt_" + sizeName() + ".png");
  eng::Object* prompt = engine_->findPath("Canvas/StoreUI/SelectPlayer2");
  eng::Object* name = engine_->findPath("Cars/Car0/P1Marker");
  ASSERT_TRUE(prompt && prompt->activeInHierarchy() && name && name->activeInHierarchy());
  const Ink over = inkOf(*prompt), under = inkOf(*name);
  ASSERT_GT(over.count, 0);
  ASSERT_GT(under.count, 0);
  EXPECT_GT(under.min.y - over.max.y, 0.02f * static_cast<float>(height_)) << "a clear gap between them";
}

TEST_P(TwoPlayerScreens, InTheGarageEachNameIsDrawnOnceOverTheCarCutToFit) {
  engine().loadNow(scenes::kStoreMulIndex);
  frames(60 * 4);  // the camera glides in and settles
  Storemul* store = engine().findObjectOfType<Storemul>();
  ASSERT_NE(store, nullptr);
  store->load();  // both players take the first car
  store->load();
  openWindow(GetParam().width, GetParam().height);
  // Nothing else moves between the frames compared (the turntable, the play
  // button's pulse).
  engine().time.setTimeScale(0.0f);
  drawnFrame();
  drawnFrame();
  save("two_player_garage_" + sizeName() + ".png");
  Ink ink[2];
  for (int side = 0; side < 2; ++side) {
    const std::string path = side == 0 ? "Cars/Car0/P1Marker" : "Cars/Car0/P2Marker";
    SCOPED_TRACE(path);
    eng::Object* marker = engine_->findPath(path);
    ASSERT_TRUE(marker && marker->activeInHierarchy());
    ink[side] = inkOf(*marker);
    EXPECT_GT(ink[side].count, static_cast<int>(500 * scale() * scale())) << "the name is drawn";
    // One line of text: not a second label elsewhere on the car.
    EXPECT_LT(ink[side].max.y - ink[side].min.y, 0.1f * static_cast<float>(height_));
    // Cut to fit the car, well inside the screen.
    EXPECT_LT(ink[side].max.x - ink[side].min.x, 0.5f * static_cast<float>(width_));
    EXPECT_GT(ink[side].min.x, 0);
    EXPECT_LT(ink[side].max.x, width_ - 1);
  }
  EXPECT_LT(ink[0].max.y, ink[1].min.y) << "the first player's name over the second's, apart";
}

TEST_P(TwoPlayerScreens, TheMenusNameFieldsShowTheWholeNameTheyHold) {
  // The most a field shows: the limit and the letter of grace it has as
  // the menu opens (a stored name longer than that comes in cut).
  store_.setInt(keys::kPP, 1);
  store_.setString(keys::kP1, std::string(11, 'W'));
  engine().loadNow(scenes::kMenuIndex);
  frames(2);
  engine_->findPath("Canvas/ModeSelection")->setActive(true);
  engine_->findPath("Canvas/ModeSelection/Card/RecordCollection")->setActive(true);
  frames(30);
  openWindow(GetParam().width, GetParam().height);
  drawnFrame();
  drawnFrame();
  for (const char* field : {"P1Input", "P2Input"}) {
    const std::string path = std::string("Canvas/ModeSelection/Card/RecordCollection/") + field;
    SCOPED_TRACE(path);
    eng::Object* o = engine_->findPath(path);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->get<eng::InputField>()->text(), std::string(11, field[1] == '1' ? 'W' : 'M'));
    glm::vec2 lo, hi;
    rectOf(path, lo, hi);
    // The text's ink alone: the field's plate stays when its text goes.
    auto* input = o->get<eng::InputField>();
    const std::vector<uint8_t> with = pixels_;
    const std::string held = input->text();
    input->setText("");
    input->placeholder = "";
    drawnFrame();
    int left = width_, right = -1;
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        if (std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) > 60) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    input->setText(held);
    // The whole name: as wide as its letters, none under the field's edges.
    const float pixelsPerUnit = (hi.x - lo.x) / o->get<eng::RectTransform>()->sizeDelta.x;
    const float wide = eng::Font::regular().measure(held, input->fontSize) * pixelsPerUnit;
    EXPECT_GT(static_cast<float>(right - left), 0.95f * wide);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwoPlayerScreens, ::testing::Values(Size{1280, 720}, Size{844, 390}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
