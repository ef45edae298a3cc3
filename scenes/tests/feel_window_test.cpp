// How a race looks at its big moments, in a real window (under Xvfb): the
// launch, the turn, the booster and the result, each kept as a screenshot
// under artifacts/ and checked by its pixels: both cars at the launch, tyre
// smoke in the turn, the booster's glow brighter than what is round it, and
// the result card's figures drawn.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/sprite_set.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/tests/race_window_fixture.h"
#include "scripts/car/tyre_smoke.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/drifting.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/shift_feel.h"
#include "platform/ui/image.h"
#include "scripts/state/levels.h"
#include "scripts/state/scenes.h"
#include "tools/race_bot.h"

namespace {

using racewin::Pixel;

class RaceLooks : public racewin::RaceWindow {
 protected:
  // Loads the level and runs it headless, the bot shifting and drifting,
  // until `until` holds (false after the given seconds of game time).
  bool raceUntil(int level, const std::function<bool()>& until, float seconds = 90.0f,
                 tools::ShiftStyle shift = tools::ShiftStyle::Perfect) {
    engine().loadNow(scenes::levelIndex(level));
    bot_.shift = shift;
    bot_.drift = true;
    frames(1);
    engine().findObjectOfType<GameMnger>()->skiped();
    auto* manager = engine().findObjectOfType<GameMnger>();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      // The car-strength warning: race anyway.
      if (manager->Risk && manager->Risk->activeSelf()) manager->go();
      bot_.beforeFrame(engine());
      frames(1);
      if (until()) return true;
    }
    return false;
  }
  void shoot(const std::string& name) {
    drawnFrame();
    drawnFrame();
    std::filesystem::create_directories("artifacts");
    std::string error;
    EXPECT_TRUE(renderer_->saveScreenshot("artifacts/" + name, error)) << error;
  }
  // Pixels inside [lo, hi] that change by more than 30 (summed over r, g, b)
  // when `show(false)` hides something, from a frame drawn just before; the
  // frame is drawn again with it back.
  int changedBy(const std::function<void(bool)>& show, glm::vec2 lo, glm::vec2 hi) {
    drawnFrame();
    const glm::vec2 last(width_ - 1, height_ - 1);
    const int changed =
        changedWithout(glm::clamp(lo, glm::vec2(0.0f), last), glm::clamp(hi, glm::vec2(0.0f), last), show);
    drawnFrame();
    return changed;
  }
  // The runs of rows in [lo, hi] where pixels change when `show(false)` hides
  // something: the heights of the lines of a drawn text, top to bottom. With
  // `minLuma`, only pixels at least that light count: a light text's letters
  // without its dark shadow.
  std::vector<int> drawnLines(const std::function<void(bool)>& show, glm::vec2 lo, glm::vec2 hi, int minLuma = 0) {
    drawnFrame();
    const std::vector<uint8_t> with = pixels_;
    show(false);
    drawnFrame();
    show(true);
    std::vector<int> lines;
    bool inLine = false;
    for (int y = std::max(0, static_cast<int>(lo.y)); y <= std::min(height_ - 1, static_cast<int>(hi.y)); ++y) {
      bool ink = false;
      for (int x = std::max(0, static_cast<int>(lo.x)); x <= std::min(width_ - 1, static_cast<int>(hi.x)) && !ink; ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        ink = std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) +
                      std::abs(with[i + 2] - pixels_[i + 2]) > 90 &&
              Pixel{with[i], with[i + 1], with[i + 2]}.luma() >= minLuma;
      }
      if (ink && !inLine) lines.push_back(0);
      if (ink) ++lines.back();
      inLine = ink;
    }
    drawnFrame();
    return lines;
  }
  bool project(const glm::vec3& world, glm::vec2& p) {
    eng::Camera* cam = renderer_->mainCamera();
    return cam && cam->worldToScreen(world, glm::vec2(width_, height_), p) && p.x >= 0 && p.y >= 0 &&
           p.x < width_ && p.y < height_;
  }
  tools::RaceBot bot_;
};

TEST_F(RaceLooks, TheLaunchShowsBothCarsSideBySide) {
  float startedAt = -1.0f;
  ASSERT_TRUE(raceUntil(1, [&] {
    if (startedAt < 0.0f && AutoRace::st) startedAt = engine().time.time();
    return startedAt >= 0.0f && engine().time.time() > startedAt + 1.0f;
  }));
  openWindow();
  shoot("launch.png");
  engine().time.setTimeScale(0.0f);
  drawnFrame();
  eng::Object* player = engine().findWithTag("Player");
  eng::Object* opponent = engine().findWithTag("Opponent");
  ASSERT_TRUE(player && opponent);
  EXPECT_GT(pixelsOf(*player), 1500) << "the player's car";
  EXPECT_GT(pixelsOf(*opponent), 800) << "the rival beside it, not a speck";
}

TEST_F(RaceLooks, TheTurnSmokesTheTyres) {
  TyreSmoke* smoke = nullptr;
  ASSERT_TRUE(raceUntil(1, [&] {
    eng::Object* p = engine().findWithTag("Player");
    smoke = p ? p->get<TyreSmoke>() : nullptr;
    return smoke && p->get<Drifting>()->DriftStart && smoke->smoke->sprites.size() >= 40;
  })) << "the player's car turned, smoking";
  openWindow();
  shoot("turn.png");
  engine().time.setTimeScale(0.0f);
  eng::SpriteSet* puffs = smoke->smoke.get();
  const int smoky = changedBy([&](bool on) { puffs->setEnabled(on); }, {0, 0}, {width_, height_});
  EXPECT_GT(smoky, 3000) << "smoke over a good part of the frame";
  // And it is pale smoke, not a dark smudge: the frame is brighter with it.
  drawnFrame();
  long with = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) with += pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
  puffs->setEnabled(false);
  drawnFrame();
  long without = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) without += pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
  puffs->setEnabled(true);
  EXPECT_GT(with, without);
  EXPECT_GT(smoke->marks->sprites.size(), 10u) << "the rear tyres lay their marks";
}

TEST_F(RaceLooks, TheBoosterFlameGlowsBrighterThanWhatIsRoundIt) {
  eng::VehicleController* vc = nullptr;
  ASSERT_TRUE(raceUntil(9, [&] {
    eng::Object* p = engine().findWithTag("Player");
    vc = p ? p->get<eng::VehicleController>() : nullptr;
    if (!vc || !p->get<Drifting>()->Drifted2) return false;
    eng::Object* booster = engine().findPath("Canvas/GamePlayUI/Controls/Booster");
    if (booster && booster->activeInHierarchy() && !vc->isBoosting()) booster->get<eng::BoostButton>()->press();
    return vc->isBoosting();
  })) << "the booster burned on the way back";
  frames(20);
  ASSERT_TRUE(vc->isBoosting());
  openWindow();
  shoot("nitro.png");
  engine().time.setTimeScale(0.0f);
  drawnFrame();
  eng::Object* glowObject = engine().findWithTag("Player")->child("Exhaust")->child("FlameGlow");
  ASSERT_NE(glowObject, nullptr);
  glm::vec2 flame;
  ASSERT_TRUE(project(glowObject->transform.position(), flame)) << "the exhaust is in view";
  // The brightest pixel at the flame against the mean of a ring round it.
  auto luma = [&](int x, int y) {
    const Pixel p = at({static_cast<float>(x), static_cast<float>(y)});
    return p.luma();
  };
  int core = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx)
      core = std::max(core, luma(static_cast<int>(flame.x) + dx, static_cast<int>(flame.y) + dy));
  long ring = 0;
  int n = 0;
  for (int k = 0; k < 32; ++k) {
    const float a = 6.2831853f * k / 32.0f;
    ring += luma(static_cast<int>(flame.x + 90.0f * std::cos(a)), static_cast<int>(flame.y + 90.0f * std::sin(a)));
    ++n;
  }
  EXPECT_GT(core, ring / n + 60) << "the glow stands out of the night";
  auto* glow = glowObject->get<eng::SpriteSet>();
  EXPECT_GT(changedBy([&](bool on) { glow->setEnabled(on); }, flame - glm::vec2(60.0f), flame + glm::vec2(60.0f)), 400)
      << "the glow lights the flame's surroundings";
}

// A perfect gear change kicks: for a moment a pale wash lights the road
// under the HUD, brighter than the frame without it.
TEST_F(RaceLooks, APerfectShiftFlashesTheRoad) {
  ShiftFeel* feel = nullptr;
  ASSERT_TRUE(raceUntil(1, [&] {
    feel = engine().findObjectOfType<ShiftFeel>();
    return feel && feel->kicks() > 0;
  })) << "a perfect change";
  openWindow();
  engine().time.setTimeScale(0.0f);  // held at the kick
  shoot("perfect_kick.png");
  eng::Image* wash = feel->flash.get();
  ASSERT_NE(wash, nullptr);
  EXPECT_GT(wash->color.w, 0.2f) << "the wash is up";
  const int lit = changedBy([&](bool on) { wash->object().setActive(on); }, {0, 0}, {width_, height_});
  EXPECT_GT(lit, width_ * height_ / 3) << "over most of the picture";
}

TEST_F(RaceLooks, TheResultCardShowsTimeTrapSpeedAndGrades) {
  ASSERT_TRUE(raceUntil(1, [&] { return GameMnger::mc; }));
  frames(2);
  openWindow();
  shoot("results.png");
  const std::string card = "Canvas/MissionComplete/Card/";
  for (const char* name : {"Time", "Trap", "Shifts", "Margin", "Best"}) {
    SCOPED_TRACE(name);
    eng::Object* o = engine().findPath(card + name);
    ASSERT_NE(o, nullptr);
    const std::string& text = o->get<eng::Text>()->text;
    EXPECT_FALSE(text.empty());
    // Drawn: light text pixels on the dark card inside the label's box.
    const glm::vec2 lo = uiPoint(card + name, {0.0f, 0.0f}), hi = uiPoint(card + name, {1.0f, 1.0f});
    int light = 0;
    for (int y = static_cast<int>(std::min(lo.y, hi.y)); y <= static_cast<int>(std::max(lo.y, hi.y)); ++y)
      for (int x = static_cast<int>(std::min(lo.x, hi.x)); x <= static_cast<int>(std::max(lo.x, hi.x)); ++x)
        if (at({static_cast<float>(x), static_cast<float>(y)}).luma() > 150) ++light;
    EXPECT_GT(light, 60) << text;
  }
  EXPECT_EQ(engine().findPath(card + "Time")->get<eng::Text>()->text.rfind("TIME  ", 0), 0u);
  EXPECT_NE(engine().findPath(card + "Shifts")->get<eng::Text>()->text.find("PERFECT"), std::string::npos);
}

// On a phone held sideways the card is a third of its reference size: the
// shifts' summary must still be lines of letters a player reads, a line a
// grade's tally and one for the sum, not a wrapped run of small figures.
TEST_F(RaceLooks, OnAPhoneTheResultCardsShiftsReadInAFewLargeLines) {
  ASSERT_TRUE(raceUntil(1, [&] { return GameMnger::mc || GameMnger::mf; }, 90.0f, tools::ShiftStyle::Mixed));
  frames(2);
  openWindow(844, 390);
  shoot("results_phone.png");
  const std::string path = std::string(GameMnger::mc ? "Canvas/MissionComplete" : "Canvas/MissionFail") + "/Card/Shifts";
  const std::string& text = engine().findPath(path)->get<eng::Text>()->text;
  const glm::vec2 lo = uiPoint(path, {0.0f, 0.0f}), hi = uiPoint(path, {1.0f, 1.0f});
  // The runs of rows holding light ink: the drawn lines and their heights.
  std::vector<int> lines;
  bool inLine = false;
  for (int y = static_cast<int>(std::min(lo.y, hi.y)); y <= static_cast<int>(std::max(lo.y, hi.y)); ++y) {
    bool ink = false;
    for (int x = static_cast<int>(std::min(lo.x, hi.x)); x <= static_cast<int>(std::max(lo.x, hi.x)) && !ink; ++x)
      ink = at({static_cast<float>(x), static_cast<float>(y)}).luma() > 150;
    if (ink && !inLine) lines.push_back(0);
    if (ink) ++lines.back();
    inLine = ink;
  }
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_LE(lines.size(), 2u) << text;
  for (int h : lines) EXPECT_GE(h, 8) << "letters a player reads: " << text;
}

// The medal a win earns is the card's news: on a phone held sideways it reads
// as large as the figures under it, the disc a badge, not a dot.
TEST_F(RaceLooks, OnAPhoneTheWonCardsMedalReadsAsLargeAsTheFiguresUnderIt) {
  ASSERT_TRUE(raceUntil(1, [&] { return GameMnger::mc; }));
  frames(2);
  openWindow(844, 390);
  shoot("results_medal_phone.png");
  const std::string card = "Canvas/MissionComplete/Card";
  eng::Object* disc = engine().findPath(card + "/MedalDisc");
  eng::Object* medal = engine().findPath(card + "/Medal");
  ASSERT_TRUE(disc && medal);
  ASSERT_TRUE(disc->activeInHierarchy()) << "a medal for a won race";
  const std::string& text = medal->get<eng::Text>()->text;
  ASSERT_NE(text.find("MEDAL"), std::string::npos) << text;
  // The card's left half, between its title band and the time.
  const glm::vec2 a = uiPoint(card, {0.0f, 0.6f}), b = uiPoint(card, {0.5f, 0.84f});
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const std::vector<int> lines = drawnLines([&](bool shown) { medal->setActive(shown); }, lo, hi);
  ASSERT_FALSE(lines.empty()) << text;
  EXPECT_LE(lines.size(), 2u) << text;
  for (int h : lines) EXPECT_GE(h, 8) << "letters a player reads: " << text;
  const std::vector<int> discRows = drawnLines([&](bool shown) { disc->setActive(shown); }, lo, hi);
  ASSERT_EQ(discRows.size(), 1u);
  EXPECT_GE(discRows[0], 30) << "the disc's height on screen";
}

// The progress bar's words are read at a glance in the middle of a race: on
// a phone held sideways their capitals still stand some 8 pixels tall.
TEST_F(RaceLooks, OnAPhoneTheProgressBarsWordsReadAtAGlance) {
  ASSERT_TRUE(raceUntil(1, [&] { return AutoRace::st; }));
  frames(120);
  openWindow(844, 390);
  shoot("progress_phone.png");
  const std::string bar = "Canvas/GamePlayUI/Progress/";
  for (const char* name : {"FinishLabel", "TurnLabel", "Course/PlayerMarker/You/Text"}) {
    SCOPED_TRACE(name);
    eng::Object* o = engine().findPath(bar + name);
    ASSERT_NE(o, nullptr);
    const glm::vec2 a = uiPoint(bar + name, {0.0f, 0.0f}), b = uiPoint(bar + name, {1.0f, 1.0f});
    const std::vector<int> lines =
        drawnLines([&](bool shown) { o->setActive(shown); }, glm::min(a, b), glm::max(a, b), 150);
    ASSERT_FALSE(lines.empty()) << o->get<eng::Text>()->text;
    // One line of capitals: its tallest run of rows (a stray row of smoothing
    // under a letter may stand apart).
    EXPECT_GE(*std::max_element(lines.begin(), lines.end()), 8) << o->get<eng::Text>()->text;
  }
}

}  // namespace
