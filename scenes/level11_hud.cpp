#include "scenes/level11_hud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/audio/sounds.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_build.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controls.h"
#include "content/pictures/hud_art.h"
#include "scenes/scene_text.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/multiplayer/two_player_readout.h"
#include "scripts/race/shifting_remarks.h"
#include "scripts/state/keys.h"
#include "scripts/track/progress_bar.h"

namespace hud {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kDialSize = 400.0f;
constexpr float kNeedleLength = 178.0f;
const glm::vec4 kWhite{1.0f};
const glm::vec4 kShiftColor{0.16f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kBoostColor{0.95f, 0.42f, 0.08f, 1.0f};
const glm::vec4 kCalmColor{0.22f, 0.46f, 0.86f, 1.0f};
const glm::vec4 kGreyColor{0.36f, 0.38f, 0.42f, 1.0f};
// Each player's colour, as on the name over the car.
const glm::vec4 kPlayerColor[2] = {{1.0f, 0.72f, 0.2f, 1.0f}, {0.45f, 0.8f, 1.0f, 1.0f}};

using scene::label;

eng::Button& roundButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                         const std::string& text, glm::vec4 color, Key key, PadButton pad, int padIndex) {
  eng::Button& b = ui::button(parent, name, anchor, at, size, text, color);
  b.cornerRadius = std::min(size.x, size.y) * 0.5f;
  b.key = key;
  b.padButton = pad;
  b.pad = padIndex;
  return b;
}

// One player's half: dial, name, shift lights, remarks, gear up and booster.
// side: 0 the first player (left), 1 the second (right).
struct Half {
  Object* needle;
  Object *early, *perfect, *late, *green, *red;
  Object *gearUp, *booster;
  eng::Text *name, *gear, *speed;
};

Half buildHalf(Object& gameplay, int side) {
  Half h{};
  const bool right = side == 1;
  const float mirror = right ? -1.0f : 1.0f;
  const glm::vec2 corner = right ? ui::BottomRight : ui::BottomLeft;
  const std::string p = right ? "P2" : "P1";
  const DialScale& scale = kTwoPlayerDial;

  Object& dial = ui::element(gameplay, p + "Dial", corner, {mirror * 24.0f, 16.0f}, {kDialSize, kDialSize});
  dial.add<eng::Image>().sprite = dialFace(scale);
  dial.get<eng::Image>()->raycastTarget = false;
  // Thousands of rpm on every second long tick: the fan is narrow.
  for (int k = 0; k <= 8; k += 2) {
    const float a = scale.angle(1000.0f * static_cast<float>(k)) * kDegToRad;
    label(dial, p + "Rpm" + std::to_string(k), ui::Center, {std::cos(a) * 128.0f, std::sin(a) * 128.0f}, {50, 40},
          std::to_string(k), 28.0f, true, k >= 7 ? glm::vec4(1.0f, 0.4f, 0.35f, 1.0f) : kWhite);
  }
  Object& needle = ui::element(dial, p + "Needle", ui::Center, {0, 0}, {10, 10});
  Object& bar = *needle.createChild("Bar");
  auto& rt = bar.add<eng::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.pivot = {0.1f, 0.5f};
  rt.sizeDelta = {kNeedleLength, 12.0f};
  bar.transform.setLocalEulerAngles({0.0f, 0.0f, scale.restDeg});
  auto& barImage = bar.add<eng::Image>();
  barImage.color = kPlayerColor[side];
  barImage.cornerRadius = 6.0f;
  barImage.raycastTarget = false;
  eng::Image& hub = ui::image(dial, p + "Hub", ui::Center, {0, 0}, {40, 40}, {0.85f, 0.86f, 0.9f, 1.0f});
  hub.cornerRadius = 20.0f;
  hub.raycastTarget = false;
  h.needle = &needle;
  h.gear = &label(dial, p + "Gear", ui::Center, {0, -62}, {160, 100}, "1", 100.0f);
  h.speed = &label(dial, p + "Speed", ui::Center, {0, -130}, {280, 44}, "0 km/h", 34.0f);

  // The name over the dial, in the player's colour.
  h.name = &label(gameplay, p + "Name", corner, {mirror * 24.0f, 470.0f}, {kDialSize, 64}, "", 48.0f, true,
                  kPlayerColor[side]);

  // The shift lights, between the name and the dial.
  Object& lights = ui::element(gameplay, p + "ShiftLights", corner, {mirror * (24.0f + kDialSize * 0.5f - 130.0f), 418},
                               {260, 44});
  eng::Image& green = ui::image(lights, "GreenBar", ui::Left, {0, 0}, {120, 40}, {0.2f, 0.95f, 0.35f, 1.0f});
  green.cornerRadius = 20.0f;
  eng::Image& red = ui::image(lights, "RedBar", ui::Right, {0, 0}, {120, 40}, {1.0f, 0.2f, 0.15f, 1.0f});
  red.cornerRadius = 20.0f;
  h.green = &green.object();
  h.red = &red.object();

  // The remarks on this player's own side of the screen.
  auto remark = [&](const char* name, const char* text, glm::vec4 color) {
    eng::Text& t = label(gameplay, p + name, ui::Center, {mirror * -470.0f, 230}, {820, 150}, text, 110.0f, true, color);
    t.object().setActive(false);
    return &t.object();
  };
  h.early = remark("Early", "EARLY", {1.0f, 0.66f, 0.12f, 1.0f});
  h.perfect = remark("Perfect", "PERFECT!", {0.3f, 1.0f, 0.45f, 1.0f});
  h.late = remark("Late", "LATE", {1.0f, 0.28f, 0.22f, 1.0f});

  // Gear up beside the dial toward the middle, the booster over it.
  eng::Button& gearUp = roundButton(gameplay, p + "GearUp", corner, {mirror * 450.0f, 36.0f}, {300, 300}, "SHIFT",
                                    kShiftColor, right ? Key::L : Key::A, PadButton::A, side);
  auto& shifter = gearUp.object().add<eng::GearUpButton>();
  shifter.secondPlayer = right;
  gearUp.onDown.bind(shifter, "press");
  gearUp.object().child("Text")->get<eng::Text>()->fontSize = 68.0f;
  label(gearUp.object(), "Arrow", ui::Center, {0, 80}, {200, 80}, "\u25B2", 56.0f);
  h.gearUp = &gearUp.object();

  eng::Button& booster = roundButton(gameplay, p + "Booster", corner, {mirror * 505.0f, 360.0f}, {190, 190}, "BOOST",
                                     kBoostColor, right ? Key::K : Key::S, PadButton::X, side);
  booster.object().child("Text")->get<eng::Text>()->fontSize = 40.0f;
  auto& boost = booster.object().add<eng::BoostButton>();
  boost.secondPlayer = right;
  booster.onDown.bind(boost, "press");
  booster.object().setActive(false);
  h.booster = &booster.object();
  return h;
}

// The progress bar: both markers run from local x -529 (the start) to 512
// (the end point at z = 445).
void buildProgress(Object& gameplay, TwoPlayerHud& hud) {
  const float length = track::progress::kBarLength;
  Object& bar = ui::element(gameplay, "Progress", ui::Top, {0, -34}, {length, 90});
  eng::Image& track = ui::image(bar, "Track", ui::Center, {0, 0}, {length + 40.0f, 16}, {0.08f, 0.09f, 0.12f, 0.75f});
  track.cornerRadius = 8.0f;
  track.raycastTarget = false;
  auto at = [&](float z) {
    return -length * 0.5f + (z + track::progress::kCourseOrigin) / track::progress::kCourseLengthTwoPlayer * length;
  };
  eng::Image& finish = ui::image(bar, "FinishMark", ui::Center, {at(445.0f), 0}, {8, 34}, kWhite);
  finish.raycastTarget = false;
  label(bar, "FinishLabel", ui::Center, {at(445.0f) - 40.0f, -34}, {140, 30}, "FINISH", 22.0f);
  const glm::vec2 anchor{-track::progress::kBackwardStop / length, 0.5f};
  for (int side = 0; side < 2; ++side) {
    eng::Image& m = ui::image(bar, side == 0 ? "P1Marker" : "P2Marker", anchor, {0, 0}, {54, 54}, kPlayerColor[side],
                              markerArrow());
    m.object().get<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    m.object().transform.setLocalPosition({track::progress::kBackwardStop, side == 0 ? 22.0f : -22.0f, 0.0f});
    m.raycastTarget = false;
    hud.marker[side] = &m.object();
  }
}

eng::AnimationClipPtr countdownClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("count", eng::WrapMode::Once);
    const glm::vec3 off(0.0f), big(1.35f), on(1.0f);
    const char* names[4] = {"3", "2", "1", "GO"};
    for (int i = 0; i < 4; ++i) {
      const float t = 2.0f + static_cast<float>(i);  // the beeps at 2, 3, 4 s, the start at 5 s
      const float end = i == 3 ? t + 1.2f : t + 0.9f;
      clip->scale(names[i], {{0.0f, off}, {t - 0.01f, off}, {t, big}, {t + 0.15f, on}, {end, on}, {end + 0.01f, off}});
    }
    return clip;
  }();
  return c;
}

Object& buildCountdown(Object& canvas) {
  Object& counter = ui::element(canvas, "StartCounter", ui::Center, {0, 140}, {700, 320});
  for (const char* n : {"3", "2", "1", "GO"}) {
    const bool go = std::string(n) == "GO";
    eng::Text& t = label(counter, n, ui::Center, {0, 0}, {700, 320}, go ? "GO!" : n, 260.0f);
    t.color = go ? glm::vec4(0.3f, 1.0f, 0.45f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
    t.object().transform.setLocalScale(glm::vec3(0.0f));
  }
  counter.add<eng::Animation>().addClip(countdownClip());
  auto& sound = counter.add<eng::AudioSource>();
  sound.clip = sounds::countdown();
  sound.volume = std::clamp(eng::Prefs::current().getFloat(keys::kSound, 1.0f), 0.0f, 1.0f);
  counter.setActive(false);
  return counter;
}

// A dimmed screen with a card; the dim swallows presses.
Object& panel(Object& canvas, const std::string& name, const std::string& title, glm::vec4 accent) {
  const glm::vec2 cardSize{1000, 600};
  Object& p = ui::panel(canvas, name);
  p.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  eng::Image& card = ui::image(p, "Card", ui::Center, {0, 0}, cardSize, {0.07f, 0.08f, 0.11f, 0.94f});
  card.cornerRadius = 36.0f;
  eng::Image& band = ui::image(card.object(), "Band", ui::Top, {0, 0}, {cardSize.x, 130}, accent);
  band.cornerRadius = 36.0f;
  label(card.object(), "Title", ui::Top, {0, -20}, {cardSize.x, 90}, title, 68.0f);
  p.setActive(false);
  return p;
}

eng::Button& panelButton(Object& panelObj, const std::string& name, glm::vec2 at, const std::string& text,
                         glm::vec4 color, Key key, GameMngermul& gm, const std::string& op) {
  eng::Button& b = ui::button(*panelObj.child("Card"), name, ui::Bottom, at, {250, 120}, text, color);
  b.key = key;
  b.bind(gm, op);
  return b;
}

// "Ann" on the left in the first player's colour, "Bob" on the right.
void namePair(Object& card, GameMngermul& gm, float y) {
  gm.player1nameUI = &label(card, "Player1Name", ui::Center, {-250, y}, {440, 70}, "", 52.0f, true, kPlayerColor[0]);
  label(card, "Versus", ui::Center, {0, y}, {80, 70}, "vs", 40.0f, false);
  gm.player2nameUI = &label(card, "Player2Name", ui::Center, {250, y}, {440, 70}, "", 52.0f, true, kPlayerColor[1]);
}

}  // namespace

TwoPlayerHud buildTwoPlayerHud(eng::Engine& engine, GameMngermul& gm, eng::Object& gaugeObject) {
  // The pads' B stays free in a race, as in the one-player race: Start or Back pauses.
  eng::Input::of(engine).setPadBackButtons({eng::PadButton::Start, eng::PadButton::Back});
  TwoPlayerHud hud;
  Object& canvas = ui::canvas(engine, "Canvas");
  hud.canvas = &canvas;
  auto& readout = canvas.add<TwoPlayerReadout>();

  Object& banner = ui::element(canvas, "Banner", ui::Top, {0, -60}, {1200, 200});
  label(banner, "Mode", ui::Top, {0, 0}, {1200, 70}, "TWO PLAYERS", 54.0f, true, {1.0f, 0.8f, 0.25f, 1.0f});
  label(banner, "Title", ui::Top, {0, -70}, {1200, 110}, "Head to Head", 96.0f);
  readout.banner = &banner;

  Object& gameplay = ui::panel(canvas, "GamePlayUI");
  hud.gamePlayUI = &gameplay;
  readout.gamePlayUI = &gameplay;
  Half halves[2] = {buildHalf(gameplay, 0), buildHalf(gameplay, 1)};
  for (int side = 0; side < 2; ++side) {
    hud.gearUp[side] = halves[side].gearUp;
    hud.booster[side] = halves[side].booster;
    hud.needle[side] = halves[side].needle;
  }
  readout.gear1 = halves[0].gear;
  readout.speed1 = halves[0].speed;
  readout.gear2 = halves[1].gear;
  readout.speed2 = halves[1].speed;
  gm.player1name = halves[0].name;
  gm.player2name = halves[1].name;

  eng::Button& pauseButton = ui::button(gameplay, "PauseButton", ui::TopRight, {-30, -30}, {130, 130}, "II", kGreyColor);
  pauseButton.cornerRadius = 65.0f;
  pauseButton.bind(gm, "pause");
  label(gameplay, "PauseKey", ui::TopRight, {-30, -166}, {200, 36}, "Esc  Start", 26.0f, false);
  buildProgress(gameplay, hud);

  // ---- before the start ----
  eng::Button& skip = ui::button(canvas, "Skip", ui::Bottom, {0, 44}, {320, 120}, "SKIP \u25B6\u25B6", kGreyColor);
  skip.key = Key::Return;
  skip.bind(gm, "skiped");
  hud.skip = &skip.object();
  hud.startCounter = &buildCountdown(canvas);
  readout.startCounter = hud.startCounter;

  // ---- panels ----
  Object& pausePanel = panel(canvas, "Pause", "PAUSED", kCalmColor);
  namePair(*pausePanel.child("Card"), gm, 90.0f);
  label(*pausePanel.child("Card"), "Hint", ui::Center, {0, 10}, {800, 60}, "Esc resumes", 36.0f, false);
  panelButton(pausePanel, "Resume", {-290, 50}, "RESUME", kShiftColor, Key::None, gm, "unpause");
  panelButton(pausePanel, "Replay", {0, 50}, "REPLAY", kCalmColor, Key::R, gm, "replay");
  panelButton(pausePanel, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.pause = &pausePanel;

  Object& result = panel(canvas, "MissionComplete", "FINISH", {0.14f, 0.62f, 0.3f, 1.0f});
  gm.winnerName = &label(*result.child("Card"), "WinnerName", ui::Center, {0, 50}, {940, 140}, "", 100.0f, true,
                         {1.0f, 0.84f, 0.25f, 1.0f});
  panelButton(result, "Replay", {-160, 50}, "REPLAY", kShiftColor, Key::R, gm, "replay");
  panelButton(result, "Menu", {160, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionComplete = &result;

  // ---- the gauges ----
  auto& dash = gaugeObject.add<eng::RpmDashboard>();
  dash.needle = hud.needle[0];
  dash.needle2 = hud.needle[1];
  auto& first = gaugeObject.add<ShiftingRemarks>();
  first.needle = halves[0].needle;
  first.Early = halves[0].early;
  first.Perfect = halves[0].perfect;
  first.Late = halves[0].late;
  first.GreenBar = halves[0].green;
  first.RedBar = halves[0].red;
  first.booster = halves[0].booster;
  auto& second = gaugeObject.add<otherShiftingRemarks>();
  second.needle = halves[1].needle;
  second.Early = halves[1].early;
  second.Perfect = halves[1].perfect;
  second.Late = halves[1].late;
  second.GreenBar = halves[1].green;
  second.RedBar = halves[1].red;
  second.booster = halves[1].booster;
  return hud;
}

}  // namespace hud
