#include "scenes/level11_hud.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_build.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controls.h"
#include "content/pictures/hud_art.h"
#include "scenes/hud_parts.h"
#include "scenes/scene_text.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/multiplayer/two_player_readout.h"
#include "scripts/multiplayer/two_player_results.h"
#include "scripts/race/shifting_remarks.h"
#include "scripts/track/progress_bar.h"

namespace hud {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

namespace {

constexpr float kDialSize = 400.0f;
constexpr float kNeedleLength = 178.0f;
const glm::vec2 kPanelCard{1000.0f, 600.0f};
// Each player's colour, as on the name over the car.
const glm::vec4 kPlayerColor[2] = {{1.0f, 0.72f, 0.2f, 1.0f}, {0.45f, 0.8f, 1.0f, 1.0f}};

using scene::label;

// A player's round control: its key, and its button on that player's pad.
eng::Button& playerButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                          const std::string& text, glm::vec4 color, Key key, PadButton pad, int padIndex) {
  eng::Button& b = roundButton(parent, name, anchor, at, size, text, color, key);
  b.padButton = pad;
  b.pad = padIndex;
  return b;
}

// One player's half: dial, name, shift lights, remarks, gear up and booster.
// side: 0 the first player (left), 1 the second (right).
struct Half {
  Object* needle;
  Remarks remarks;
  ShiftLights lights;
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
  h.needle = &buildNeedle(dial, p, kNeedleLength, 12.0f, scale.restDeg, kPlayerColor[side], 40.0f);
  h.gear = &label(dial, p + "Gear", ui::Center, {0, -62}, {160, 100}, "1", 100.0f);
  h.speed = &label(dial, p + "Speed", ui::Center, {0, -130}, {280, 44}, "0 km/h", 34.0f);

  // The name over the dial, in the player's colour.
  h.name = &label(gameplay, p + "Name", corner, {mirror * 24.0f, 470.0f}, {kDialSize, 64}, "", 48.0f, true,
                  kPlayerColor[side]);
  h.name->minFontSize = 30.0f;

  // The shift lights, between the name and the dial.
  h.lights = buildShiftLights(gameplay, p + "ShiftLights", corner, {mirror * (24.0f + kDialSize * 0.5f - 130.0f), 418},
                              {260, 44}, {120, 40});

  // The remarks on this player's own side of the screen.
  h.remarks = buildRemarks(gameplay, p, {mirror * -470.0f, 230}, {820, 150}, 110.0f);

  // Gear up beside the dial toward the middle, the booster over it.
  eng::Button& gearUp = playerButton(gameplay, p + "GearUp", corner, {mirror * 450.0f, 36.0f}, {300, 300}, "SHIFT",
                                    kShiftColor, right ? Key::L : Key::A, PadButton::A, side);
  auto& shifter = gearUp.object().add<eng::GearUpButton>();
  shifter.secondPlayer = right;
  gearUp.onDown.bind(shifter, "press");
  gearUp.object().child("Text")->get<eng::Text>()->fontSize = 68.0f;
  label(gearUp.object(), "Arrow", ui::Center, {0, 80}, {200, 80}, "\u25B2", 56.0f);
  h.gearUp = &gearUp.object();

  eng::Button& booster = playerButton(gameplay, p + "Booster", corner, {mirror * 505.0f, 360.0f}, {190, 190}, "BOOST",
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
  Object& bar = buildProgressTrack(gameplay);
  auto at = [&](float z) {
    return -length * 0.5f + (z + track::progress::kCourseOrigin) / track::progress::kCourseLengthTwoPlayer * length;
  };
  eng::Image& finish = ui::image(bar, "FinishMark", ui::Center, {at(445.0f), 0}, {8, 34}, kWhite);
  finish.raycastTarget = false;
  label(bar, "FinishLabel", ui::Center, {at(445.0f) - 50.0f, -36}, {160, 40}, "FINISH", kBarLabelSize);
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

// "Ann" on the left in the first player's colour, "Bob" on the right.
void namePair(Object& card, GameMngermul& gm, float y) {
  gm.player1nameUI = &label(card, "Player1Name", ui::Center, {-250, y}, {400, 70}, "", 52.0f, true, kPlayerColor[0]);
  label(card, "Versus", ui::Center, {0, y}, {80, 70}, "vs", 40.0f, false);
  gm.player2nameUI = &label(card, "Player2Name", ui::Center, {250, y}, {400, 70}, "", 52.0f, true, kPlayerColor[1]);
  gm.player1nameUI->minFontSize = gm.player2nameUI->minFontSize = 32.0f;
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

  buildPauseControl(gameplay, gm);
  buildProgress(gameplay, hud);

  // ---- before the start ----
  eng::Button& skip = ui::button(canvas, "Skip", ui::Bottom, {0, 44}, {320, 120}, "SKIP \u25B6\u25B6", kGreyColor);
  skip.key = Key::Return;
  skip.bind(gm, "skiped");
  hud.skip = &skip.object();
  hud.startCounter = &buildCountdown(canvas);
  readout.startCounter = hud.startCounter;

  // ---- panels ----
  Object& pausePanel = buildPanel(canvas, "Pause", "PAUSED", kCalmColor, kPanelCard);
  namePair(*pausePanel.child("Card"), gm, 90.0f);
  label(*pausePanel.child("Card"), "Hint", ui::Center, {0, 10}, {800, 60}, "Esc resumes", 36.0f, false);
  pauseButtons(pausePanel, gm);
  hud.pause = &pausePanel;

  Object& result = buildPanel(canvas, "MissionComplete", "FINISH", {0.14f, 0.62f, 0.3f, 1.0f}, kPanelCard);
  Object& resultCard = *result.child("Card");
  gm.winnerName = &label(resultCard, "WinnerName", ui::Center, {0, 128}, {940, 80}, "", 76.0f, true,
                         {1.0f, 0.84f, 0.25f, 1.0f});
  gm.winnerName->minFontSize = 50.0f;
  auto& results = canvas.add<TwoPlayerResults>();
  results.manager = &gm;
  // The lines under the names are read on a phone too, where the card is a
  // third of its size: none smaller than a player reads there.
  results.margin = &label(resultCard, "Margin", ui::Center, {0, 74}, {940, 50}, "", 44.0f, true);
  // A column a player, on that player's side as on the pause card: the name
  // in the player's colour, the time, the grades.
  for (int side = 0; side < 2; ++side) {
    const std::string p = side == 0 ? "P1" : "P2";
    const float x = side == 0 ? -245.0f : 245.0f;
    eng::Text& name = label(resultCard, p + "ResultName", ui::Center, {x, 20}, {470, 56}, "", 44.0f, true,
                            kPlayerColor[side]);
    name.minFontSize = 28.0f;
    eng::Text& time = label(resultCard, p + "Time", ui::Center, {x, -32}, {470, 50}, "", 44.0f);
    time.minFontSize = 30.0f;
    eng::Text& grades = label(resultCard, p + "Grades", ui::Center, {x, -84}, {470, 48}, "", 40.0f, false);
    grades.minFontSize = 30.0f;
    (side == 0 ? results.name1 : results.name2) = &name;
    (side == 0 ? results.time1 : results.time2) = &time;
    (side == 0 ? results.grades1 : results.grades2) = &grades;
  }
  panelButton(result, "Replay", {-160, 50}, "REPLAY", kShiftColor, Key::R, gm, "replay");
  panelButton(result, "Menu", {160, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionComplete = &result;

  // ---- the gauges ----
  auto& dash = gaugeObject.add<eng::RpmDashboard>();
  dash.needle = hud.needle[0];
  dash.needle2 = hud.needle[1];
  // The two gauges are twins of their own, each on its player's half.
  auto wire = [](auto& gauge, const Half& h) {
    gauge.needle = h.needle;
    gauge.Early = h.remarks.early;
    gauge.Perfect = h.remarks.perfect;
    gauge.Late = h.remarks.late;
    gauge.GreenBar = h.lights.green;
    gauge.RedBar = h.lights.red;
    gauge.booster = h.booster;
  };
  wire(gaugeObject.add<ShiftingRemarks>(), halves[0]);
  wire(gaugeObject.add<otherShiftingRemarks>(), halves[1]);
  results.Early1 = halves[0].remarks.early;
  results.Perfect1 = halves[0].remarks.perfect;
  results.Late1 = halves[0].remarks.late;
  results.Early2 = halves[1].remarks.early;
  results.Perfect2 = halves[1].remarks.perfect;
  results.Late2 = halves[1].remarks.late;
  return hud;
}

}  // namespace hud
