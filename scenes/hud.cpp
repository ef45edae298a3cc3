#include "scenes/hud.h"

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "content/pictures/hud_art.h"
#include "scenes/hud_parts.h"
#include "scenes/scene_text.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/race/drifter.h"
#include "content/audio/sounds.h"
#include "platform/audio/audio_source.h"
#include "scripts/race/race_results.h"
#include "scripts/race/shift_feel.h"
#include "scripts/state/sound.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/shifting_remarks.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/progress_bar.h"
#include "scripts/track/track_layout.h"
#include "scripts/ui/booster_look.h"
#include "scripts/ui/drift_button_look.h"
#include "scripts/ui/grow_and_shrink.h"
#include "scripts/ui/key_hints.h"
#include "scripts/ui/portrait_layout.h"
#include "scripts/ui/set_false_me.h"
#include "scripts/ui/hud_readout.h"

namespace hud {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::TextAnchor;

namespace {

constexpr float kDialSize = 460.0f;
constexpr float kNeedleLength = 205.0f;
const glm::vec4 kDriftColor{0.92f, 0.22f, 0.16f, 1.0f};
const glm::vec2 kPanelCard{900.0f, 560.0f};
const glm::vec2 kResultCard{1060.0f, 820.0f};  // fits the upright reference's 1080
constexpr float kWonColumnX = 250.0f;  // the won card's two columns, as its time and trap speed
const glm::vec4 kBacking{0.04f, 0.05f, 0.08f, 0.78f};
const glm::vec4 kPlayerMarkerColor{1.0f, 0.78f, 0.1f, 1.0f};
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

using scene::label;

// ---- the intro's banner: which level this is ----

void buildBanner(Object& canvas, const LevelSpec& level, HudReadout& readout) {
  Object& banner = ui::element(canvas, "Banner", ui::Top, {0, -60}, {1200, 200});
  label(banner, "Level", ui::Top, {0, 0}, {1200, 70}, "LEVEL " + std::to_string(level.number), 54.0f, true,
        {1.0f, 0.8f, 0.25f, 1.0f});
  label(banner, "Title", ui::Top, {0, -70}, {1200, 110}, level.title, 96.0f);
  readout.banner = &banner;
}

// ---- the dial ----

Object& buildDial(Object& gameplay, HudReadout& readout) {
  Object& dial = ui::element(gameplay, "Dial", ui::BottomLeft, {36.0f, 24.0f}, {kDialSize, kDialSize});
  dial.add<eng::Image>().sprite = dialFace();
  dial.get<eng::Image>()->raycastTarget = false;
  // The numbers, in thousands of rpm, inside the ticks.
  for (int k = 0; k <= 8; ++k) {
    const float a = dialAngle(1000.0f * static_cast<float>(k)) * kDegToRad;
    const glm::vec2 at(std::cos(a) * 140.0f, std::sin(a) * 140.0f);
    label(dial, "Rpm" + std::to_string(k), ui::Center, at, {60, 50}, std::to_string(k), 36.0f, true,
          k >= 7 ? glm::vec4(1.0f, 0.4f, 0.35f, 1.0f) : kWhite);
  }
  // The unit sits under the hub, where the needle never sweeps.
  label(dial, "RpmUnit", ui::Center, {0, -40}, {200, 30}, "x1000 rpm", 22.0f, false, {0.7f, 0.72f, 0.76f, 1.0f});

  Object& needle = buildNeedle(dial, "", kNeedleLength, 14.0f, kNeedleRestDeg, {1.0f, 0.32f, 0.12f, 1.0f}, 44.0f);
  readout.gear = &label(dial, "Gear", ui::Center, {0, -100}, {180, 120}, "1", 120.0f);
  readout.speed = &label(dial, "Speed", ui::Center, {0, -172}, {300, 50}, "0 km/h", 40.0f);
  return needle;
}

// ---- the progress bar. The markers count the course as the progress
// behaviour does: local x -529 at z = -167, 1041 units for every 786 m. The
// race runs on a shorter stretch than that, so they ride on a "Course" layer
// stretched along the bar until that stretch (the end point to a little
// beyond the turn) spans the bar; each marker is squeezed back by the same
// factor, so it keeps its shape. ----

// The stretch of road the bar shows, z from..to: the finish at its left end,
// the turn and the slide through it toward its right end.
constexpr float kBarFromZ = track::kEndPointZ - 10.0f;
constexpr float kBarToZ = track::kDriftPointZ + 100.0f;

void buildProgress(Object& gameplay, Hud& hud, const LevelSpec& level) {
  namespace progress = track::progress;
  const float length = progress::kBarLength;
  Object& bar = buildProgressTrack(gameplay);
  // Where z lies on the course layer, before its stretch, and on the bar.
  auto onCourse = [&](float z) {
    return -0.5f * length + (z + progress::kCourseOrigin) / progress::kCourseLengthSingle * length;
  };
  const float stretch = length / (onCourse(kBarToZ) - onCourse(kBarFromZ));
  const float shift = -0.5f * length - stretch * onCourse(kBarFromZ);
  auto at = [&](float z) { return shift + stretch * onCourse(z); };
  eng::Image& turn = ui::image(bar, "TurnMark", ui::Center, {at(track::kDriftPointZ), 0}, {8, 34}, {1.0f, 0.76f, 0.1f, 1.0f});
  turn.raycastTarget = false;
  eng::Image& finish = ui::image(bar, "FinishMark", ui::Center, {at(track::kEndPointZ), 0}, {8, 34}, kWhite);
  finish.raycastTarget = false;
  // The labels sit on dark backings, so they read on snow as on city lights.
  for (auto [name, z, text] : {std::tuple{"Turn", track::kDriftPointZ, "TURN"}, std::tuple{"Finish", track::kEndPointZ, "FINISH"}}) {
    eng::Image& back = ui::image(bar, std::string(name) + "Backing", ui::Center, {at(z), -38}, {150, 44}, kBacking);
    back.cornerRadius = 10.0f;
    back.raycastTarget = false;
    label(bar, std::string(name) + "Label", ui::Center, {at(z), -38}, {150, 40}, text, kBarLabelSize);
  }

  Object& course = ui::element(bar, "Course", ui::Center, {shift, 0}, {length, 90});
  course.transform.setLocalScale({stretch, 1.0f, 1.0f});
  // The markers' anchor is the bar's left end as the progress behaviour counts it.
  const glm::vec2 anchor{-progress::kBackwardStop / length, 0.5f};
  auto marker = [&](const char* name, float y, glm::vec4 color, const eng::SpritePtr& shape, float size) {
    eng::Image& m = ui::image(course, name, anchor, {0, 0}, {size, size}, color, shape);
    auto* rt = m.object().get<eng::RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    m.object().transform.setLocalPosition({progress::kBackwardStop, y, 0.0f});
    m.object().transform.setLocalScale({1.0f / stretch, 1.0f, 1.0f});
    m.raycastTarget = false;
    return &m.object();
  };
  // The rival a round badge in its paint below the bar, the player a bright
  // arrow above it, marked "YOU" on a backing.
  hud.opponentMarker = marker("OpponentMarker", -24.0f, glm::vec4(level.opponentColor, 1.0f), markerDisc(), 46.0f);
  hud.playerMarker = marker("PlayerMarker", 24.0f, kPlayerMarkerColor, markerArrow(), 60.0f);
  // Beside the arrow's tail, where it never leaves the screen.
  Object& you = ui::element(*hud.playerMarker, "You", ui::Center, {-86, 0}, {100, 44});
  eng::Image& youBack = you.add<eng::Image>();
  youBack.color = kBacking;
  youBack.cornerRadius = 10.0f;
  youBack.raycastTarget = false;
  label(you, "Text", ui::Center, {0, 0}, {100, 40}, "YOU", kBarLabelSize, true, kPlayerMarkerColor);
  hud.youLabel = &you;
}

// ---- the player's hands: gear up big on the right, the booster beside it ----

void buildGearUp(Object& controls, Hud& hud) {
  eng::Button& gearUp =
      roundButton(controls, "GearUp", ui::BottomRight, {-56, 44}, {340, 340}, "SHIFT", kShiftColor, Key::Space);
  gearUp.object().add<eng::GearUpButton>();
  gearUp.onDown.bind(*gearUp.object().get<eng::GearUpButton>(), "press");
  gearUp.altKeys = {Key::Up};
  gearUp.padButton = eng::PadButton::A;
  gearUp.object().child("Text")->get<eng::Text>()->fontSize = 78.0f;
  label(gearUp.object(), "Arrow", ui::Center, {0, 88}, {200, 90}, "\u25B2", 64.0f);
  hud.gearUp = &gearUp.object();
}

// The booster's flames, behind the booster button; the gauge finds them by
// their tag and shows them with the booster.
Object& buildBoostFlame(Object& controls) {
  Object& flameFx = ui::element(controls, "BoostFlame", ui::BottomRight, {-410, 70}, {250, 300});
  flameFx.tag = std::string(tags::kEff);
  for (int i = 0; i < 3; ++i) {
    eng::Image& f = ui::image(flameFx, "Flame" + std::to_string(i), ui::Bottom, {(i - 1) * 62.0f, 150},
                              {110, 170}, {1, 1, 1, 0.9f}, flame());
    f.raycastTarget = false;
  }
  auto flicker = std::make_shared<eng::AnimationClip>("flicker", eng::WrapMode::Loop);
  for (int i = 0; i < 3; ++i)
    flicker->scale("Flame" + std::to_string(i), {{0.0f, {1.0f, 0.85f, 1}}, {0.12f + 0.04f * i, {0.9f, 1.15f, 1}},
                                                {0.3f, {1.0f, 0.85f, 1}}});
  flameFx.add<eng::Animation>().addClip(flicker);
  return flameFx;
}

void buildBooster(Object& canvas, Object& gameplay, Object& controls, Object& flameFx, Hud& hud) {
  eng::Button& booster =
      roundButton(controls, "Booster", ui::BottomRight, {-440, 60}, {190, 190}, "BOOST", kBoostColor, Key::N);
  booster.object().child("Text")->get<eng::Text>()->fontSize = 34.0f;  // "BURNING" fits
  auto& boost = booster.object().add<eng::BoostButton>();
  booster.onDown.bind(boost, "press");
  booster.altKeys = {Key::LeftShift, Key::RightShift};
  booster.padButton = eng::PadButton::X;
  // Ready, burning (with the burn left as a bar), spent.
  eng::Image& fuel = ui::image(booster.object(), "Fuel", ui::Bottom, {0, 34}, {120, 14}, {1.0f, 1.0f, 1.0f, 0.9f});
  fuel.cornerRadius = 7.0f;
  fuel.raycastTarget = false;
  fuel.object().setActive(false);
  auto& boosterLook = booster.object().add<BoosterLook>();
  boosterLook.label = booster.object().child("Text")->get<eng::Text>();
  boosterLook.fuel = &fuel.object();
  // The first time the booster is offered, a word over the road, gone by itself.
  eng::Text& ready = label(gameplay, "BoosterReady", ui::Center, {0, 60}, {900, 110}, "BOOSTER READY!", 76.0f, true,
                           kBoostColor);
  ready.object().add<SetFalseMe>().timer = 2.0f;
  ready.object().setActive(false);
  boosterLook.readyMessage = &ready.object();
  booster.object().setActive(false);
  hud.booster = &booster.object();
  // Upright, the booster and its flames stack over the gear-up control.
  auto& upright = canvas.add<PortraitLayout>();
  const glm::vec2 boostAt = booster.object().get<eng::RectTransform>()->anchoredPosition();
  const glm::vec2 flameAt = flameFx.get<eng::RectTransform>()->anchoredPosition();
  const glm::vec2 lift{330.0f, 330.0f};
  upright.places.push_back({&booster.object(), boostAt, boostAt + lift});
  upright.places.push_back({&flameFx, flameAt, flameAt + lift});
  hud.upright = &upright;
}

// The drift button takes the gear-up's place for a moment at the turn.
void buildDriftButton(Object& gameplay, Hud& hud) {
  eng::Button& drift =
      roundButton(gameplay, "DriftButton", ui::BottomRight, {-56, 44}, {420, 340}, "DRIFT", kDriftColor, Key::D);
  drift.cornerRadius = 60.0f;
  drift.padButton = eng::PadButton::B;
  drift.object().child("Text")->get<eng::Text>()->fontSize = 110.0f;
  drift.object().add<DriftButtonLook>().label = drift.object().child("Text")->get<eng::Text>();
  auto& drifter = drift.object().add<Drifter>();
  drift.onDown.bind(drifter, "Drift");
  drift.object().setActive(false);
  hud.driftButton = &drift.object();
}

// ---- panels ----

void buildPausePanel(Object& canvas, GameMnger& gm, Hud& hud) {
  Object& pausePanel = buildPanel(canvas, "Pause", "PAUSED", kCalmColor, kPanelCard);
  label(*pausePanel.child("Card"), "Hint", ui::Center, {0, 40}, {800, 60}, "Esc resumes", 40.0f, false);
  pauseButtons(pausePanel, gm);
  hud.pause = &pausePanel;
}

// A gentle pulse on a panel that shows while the race stands still, so on
// the real clock.
void addPulse(Object& o, float growthBound, float shrinkBound, float approachSpeed) {
  auto& pulse = o.add<GrowAndShrink>();
  pulse.growthBound = growthBound;
  pulse.shrinkBound = shrinkBound;
  pulse.approachSpeed = approachSpeed;
  pulse.unscaledTime = true;
}

void buildWonPanel(Object& canvas, GameMnger& gm, Hud& hud, HudReadout& readout, RaceResults& results) {
  Object& won = buildPanel(canvas, "MissionComplete", "MISSION COMPLETE", {0.14f, 0.62f, 0.3f, 1.0f}, kResultCard);
  Object& wonCard = *won.child("Card");
  // Two columns over the figures: the medal above the time and margin, the
  // reward above the trap speed and best time. A phone draws the card at a
  // third of its size, so the medal gets a column of its own at the size of
  // the lines below it rather than a corner beside a centred reward.
  readout.cashWon = &label(wonCard, "CashWon", ui::Center, {kWonColumnX, 190}, {480, 100}, "+0", 88.0f, true, kGold);
  readout.cashTotal = &label(wonCard, "Cash", ui::Center, {kWonColumnX, 125}, {480, 50}, "", 34.0f, false);
  results.wonTime = &label(wonCard, "Time", ui::Center, {-kWonColumnX, 50}, {480, 70}, "", 48.0f);
  results.wonTrap = &label(wonCard, "Trap", ui::Center, {kWonColumnX, 50}, {480, 70}, "", 48.0f);
  results.wonMargin = &label(wonCard, "Margin", ui::Center, {-kWonColumnX, -20}, {480, 60}, "", 36.0f, false);
  results.wonBest = &label(wonCard, "Best", ui::Center, {kWonColumnX, -20}, {480, 60}, "", 36.0f, false, kGold);
  eng::Text& newBest = label(wonCard, "NewBest", ui::Center, {260, -70}, {400, 50}, "NEW BEST!", 36.0f, true,
                             {0.3f, 1.0f, 0.45f, 1.0f});
  addPulse(newBest.object(), 1.12f, 0.92f, 0.8f);
  newBest.object().setActive(false);
  results.newBest = &newBest.object();
  results.wonShifts = &label(wonCard, "Shifts", ui::Center, {0, -162}, {1040, 130}, "", 34.0f, false);
  results.wonShifts->wrap = true;
  // The medal: a disc in its colour over its name and what the next one asks.
  eng::Image& medalDisc = ui::image(wonCard, "MedalDisc", ui::Center, {-kWonColumnX, 222}, {96, 96}, kGold);
  medalDisc.cornerRadius = 48.0f;
  medalDisc.raycastTarget = false;
  results.wonMedalDisc = &medalDisc;
  results.wonMedal = &label(wonCard, "Medal", ui::Center, {-kWonColumnX, 128}, {480, 88}, "", 34.0f, true, kGold);
  eng::Button& nextButton = panelButton(won, "Next", {-290, 50}, "NEXT", kShiftColor, Key::Return, gm, "next");
  // The way on pulses, gently.
  addPulse(*nextButton.object().child("Text"), 1.08f, 0.94f, 0.5f);
  panelButton(won, "Replay", {0, 50}, "REPLAY", kCalmColor, Key::R, gm, "replay");
  panelButton(won, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionComplete = &won;
  readout.missionComplete = &won;
}

void buildLostPanel(Object& canvas, GameMnger& gm, Hud& hud, RaceResults& results) {
  Object& lost = buildPanel(canvas, "MissionFail", "MISSION FAILED", kDriftColor, kResultCard);
  Object& lostCard = *lost.child("Card");
  // The race manager removes both cars with the result, so the panel says
  // how the race ended.
  results.lostMargin = &label(lostCard, "Margin", ui::Center, {0, 170}, {1000, 80}, "", 52.0f, true, kGold);
  results.lostTime = &label(lostCard, "Time", ui::Center, {0, 95}, {1000, 60}, "", 38.0f, false);
  results.lostShifts = &label(lostCard, "Shifts", ui::Center, {0, 5}, {1040, 110}, "", 34.0f, false);
  results.lostShifts->wrap = true;
  label(lostCard, "Hint", ui::Center, {0, -90}, {1000, 60}, "Shift in the green and drift at the turn.", 36.0f,
        false);
  panelButton(lost, "Replay", {-290, 50}, "REPLAY", kShiftColor, Key::R, gm, "replay");
  panelButton(lost, "Next", {0, 50}, "NEXT", kCalmColor, Key::Return, gm, "next");
  panelButton(lost, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionFail = &lost;
}

void buildRiskPanel(Object& canvas, const LevelSpec& level, GameMnger& gm, Hud& hud) {
  Object& risk = buildPanel(canvas, "Risk", "CAR TOO WEAK?", kBoostColor, {1000, 600});
  // Names the car that wins this level: the weakest that passes.
  const std::string needed =
      "This level needs the " + std::string(roster::kCars[level.weakestPassingCar].name) + " or better.";
  eng::Text& warning = label(*risk.child("Card"), "Warning", ui::Center, {0, 50}, {900, 200},
                             "Your car may not be fast enough. " + needed + "\nUpgrade in the garage, or race anyway.",
                             40.0f, false);
  warning.wrap = true;
  panelButton(risk, "Garage", {-200, 50}, "GARAGE", kCalmColor, Key::G, gm, "store", 340.0f).padButton =
      eng::PadButton::Y;
  panelButton(risk, "RaceAnyway", {200, 50}, "RACE", kShiftColor, Key::Return, gm, "go", 340.0f).padButton =
      eng::PadButton::A;
  hud.risk = &risk;
}

// ---- the behaviours that drive the HUD ----

// How each judged change feels: its grade's sound; on a perfect one a flash
// over the road (under the dial and the controls) and a push of the view.
void buildShiftFeel(Object& gameplay, Object& gaugeObject, const Remarks& remarks) {
  Object& washObject = ui::panel(gameplay, "ShiftFlash");
  washObject.setSiblingIndex(0);
  eng::Image& wash = washObject.add<eng::Image>();
  wash.color = {1.0f, 0.97f, 0.85f, 0.0f};
  wash.raycastTarget = false;
  auto& feel = gaugeObject.add<ShiftFeel>();
  feel.Early = remarks.early;
  feel.Perfect = remarks.perfect;
  feel.Late = remarks.late;
  feel.perfectClip = sounds::shiftPerfect();
  feel.earlyClip = sounds::shiftEarly();
  feel.lateClip = sounds::shiftLate();
  auto& source = gaugeObject.add<eng::AudioSource>();
  source.playOnAwake = false;
  feel.source = &source;
  feel.flash = &wash;
  feel.volume = sound::level();
}

void wireGauge(Object& gaugeObject, const Hud& hud, const Remarks& remarks, const ShiftLights& lights) {
  gaugeObject.add<eng::RpmDashboard>().needle = hud.needle;
  auto& gauge = gaugeObject.add<ShiftingRemarks>();
  gauge.needle = hud.needle;
  gauge.Early = remarks.early;
  gauge.Late = remarks.late;
  gauge.Perfect = remarks.perfect;
  gauge.GreenBar = lights.green;
  gauge.RedBar = lights.red;
  gauge.booster = hud.booster;
}

}  // namespace

Hud buildHud(eng::Engine& engine, const LevelSpec& level, GameMnger& gm, eng::Object& gaugeObject) {
  // Pad B drifts here, so the pad's back key in a race is Start or Back.
  eng::Input::of(engine).setPadBackButtons({eng::PadButton::Start, eng::PadButton::Back});
  Hud hud;
  Object& canvas = ui::canvas(engine, "Canvas");
  // Upright on a portrait phone: the controls keep their size under the thumbs.
  canvas.get<eng::Canvas>()->portraitReference = true;
  hud.canvas = &canvas;
  auto& readout = canvas.add<HudReadout>();
  buildBanner(canvas, level, readout);
  readout.manager = &gm;

  // ---- what shows while racing ----
  Object& gameplay = ui::panel(canvas, "GamePlayUI");
  hud.gamePlayUI = &gameplay;
  readout.gamePlayUI = &gameplay;
  hud.needle = &buildDial(gameplay, readout);
  // The shift lights beside the dial's foot: low on the road's near edge,
  // where they never cover the rival's car beside the player's at the
  // launch (over the dial they sat on the rival's lane); upright, where the
  // gear-up control fills the bottom, they go back over the dial.
  const glm::vec2 lightsAt{36.0f + kDialSize + 30.0f, 40.0f};
  const glm::vec2 lightsUpright{36.0f + kDialSize * 0.5f - 150.0f, 500.0f};
  const ShiftLights lights = buildShiftLights(gameplay, "ShiftLights", ui::BottomLeft, lightsAt, {300, 56}, {140, 48});
  // Remarks on a shift, big in the middle.
  const Remarks remarks = buildRemarks(gameplay, "", {0, 250}, {1000, 170}, 130.0f);
  buildShiftFeel(gameplay, gaugeObject, remarks);
  Object& controls = ui::panel(gameplay, "Controls");
  hud.controls = &controls;
  buildGearUp(controls, hud);
  Object& flameFx = buildBoostFlame(controls);
  buildBooster(canvas, gameplay, controls, flameFx, hud);
  buildDriftButton(gameplay, hud);
  Object& pauseKey = buildPauseControl(gameplay, gm);
  canvas.add<KeyHints>().keyLabels.emplace_back(&pauseKey);
  buildProgress(gameplay, hud, level);
  readout.youLabel = hud.youLabel;
  if (Object* shiftLights = gameplay.child("ShiftLights"))
    hud.upright->places.push_back({shiftLights, lightsAt, lightsUpright});
  // Upright, the bar spans the narrow screen: it drops below the pause button.
  if (Object* bar = gameplay.child("Progress")) {
    const glm::vec2 at = bar->get<eng::RectTransform>()->anchoredPosition();
    hud.upright->places.push_back({bar, at, at - glm::vec2(0.0f, 200.0f)});
  }

  // ---- before the start ----
  eng::Button& skip = ui::button(canvas, "Skip", ui::BottomRight, {-56, 44}, {320, 120}, "SKIP \u25B6\u25B6", kGreyColor);
  skip.key = Key::Return;
  skip.bind(gm, "skiped");
  hud.skip = &skip.object();
  hud.startCounter = &buildCountdown(canvas);
  readout.startCounter = hud.startCounter;

  // ---- panels ----
  buildPausePanel(canvas, gm, hud);
  auto& results = canvas.add<RaceResults>();
  results.manager = &gm;
  results.Early = remarks.early;
  results.Perfect = remarks.perfect;
  results.Late = remarks.late;
  results.endZ = track::kEndPointZ;
  buildWonPanel(canvas, gm, hud, readout, results);
  buildLostPanel(canvas, gm, hud, results);
  buildRiskPanel(canvas, level, gm, hud);

  wireGauge(gaugeObject, hud, remarks, lights);
  return hud;
}

}  // namespace hud
