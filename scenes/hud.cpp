#include "scenes/hud.h"

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "content/audio/sounds.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "content/pictures/hud_art.h"
#include "scenes/scene_text.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/race/drifter.h"
#include "scripts/race/race_results.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/shifting_remarks.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/sound.h"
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

constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kDialSize = 460.0f;
constexpr float kNeedleLength = 205.0f;
const glm::vec4 kWhite{1.0f};
const glm::vec4 kShiftColor{0.16f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kBoostColor{0.95f, 0.42f, 0.08f, 1.0f};
const glm::vec4 kDriftColor{0.92f, 0.22f, 0.16f, 1.0f};
const glm::vec4 kCalmColor{0.22f, 0.46f, 0.86f, 1.0f};
const glm::vec4 kGreyColor{0.36f, 0.38f, 0.42f, 1.0f};
const glm::vec2 kResultCard{1060.0f, 820.0f};  // fits the upright reference's 1080
const glm::vec4 kBacking{0.04f, 0.05f, 0.08f, 0.78f};
const glm::vec4 kPlayerMarkerColor{1.0f, 0.78f, 0.1f, 1.0f};
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

using scene::label;

// A round control with a key, bound to an operation at the moment of the
// press (timing counts for a gear change, a boost and a drift).
eng::Button& roundButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                         const std::string& text, glm::vec4 color, Key key) {
  eng::Button& b = ui::button(parent, name, anchor, at, size, text, color);
  b.cornerRadius = std::min(size.x, size.y) * 0.5f;
  b.key = key;
  return b;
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

  // The needle turns about the dial's centre; its bar is drawn pointing the
  // rest direction, so the needle object itself carries only -rpm / 50.
  Object& needle = ui::element(dial, "Needle", ui::Center, {0, 0}, {10, 10});
  Object& bar = *needle.createChild("Bar");
  auto& rt = bar.add<eng::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.pivot = {0.1f, 0.5f};
  rt.sizeDelta = {kNeedleLength, 14.0f};
  bar.transform.setLocalEulerAngles({0.0f, 0.0f, kNeedleRestDeg});
  auto& barImage = bar.add<eng::Image>();
  barImage.color = {1.0f, 0.32f, 0.12f, 1.0f};
  barImage.cornerRadius = 7.0f;
  barImage.raycastTarget = false;
  Object& hub = ui::element(dial, "Hub", ui::Center, {0, 0}, {44, 44});
  auto& hubImage = hub.add<eng::Image>();
  hubImage.color = {0.85f, 0.86f, 0.9f, 1.0f};
  hubImage.cornerRadius = 22.0f;
  hubImage.raycastTarget = false;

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
  Object& bar = ui::element(gameplay, "Progress", ui::Top, {0, -34}, {length, 90});
  eng::Image& track = ui::image(bar, "Track", ui::Center, {0, 0}, {length + 40.0f, 16}, {0.08f, 0.09f, 0.12f, 0.75f});
  track.cornerRadius = 8.0f;
  track.raycastTarget = false;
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
    eng::Image& back = ui::image(bar, std::string(name) + "Backing", ui::Center, {at(z), -36}, {120, 34}, kBacking);
    back.cornerRadius = 10.0f;
    back.raycastTarget = false;
    label(bar, std::string(name) + "Label", ui::Center, {at(z), -36}, {120, 30}, text, 22.0f);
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
  Object& you = ui::element(*hud.playerMarker, "You", ui::Center, {-70, 0}, {74, 32});
  eng::Image& youBack = you.add<eng::Image>();
  youBack.color = kBacking;
  youBack.cornerRadius = 10.0f;
  youBack.raycastTarget = false;
  label(you, "Text", ui::Center, {0, 0}, {74, 30}, "YOU", 22.0f, true, kPlayerMarkerColor);
  hud.youLabel = &you;
}

// ---- the countdown: 3, 2, 1 with the beeps, GO with the start tone ----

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
  const char* names[4] = {"3", "2", "1", "GO"};
  for (const char* n : names) {
    eng::Text& t = label(counter, n, ui::Center, {0, 0}, {700, 320}, std::string(n) == "GO" ? "GO!" : n, 260.0f);
    t.color = std::string(n) == "GO" ? glm::vec4(0.3f, 1.0f, 0.45f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
    t.object().transform.setLocalScale(glm::vec3(0.0f));
  }
  auto& anim = counter.add<eng::Animation>();
  anim.addClip(countdownClip());
  auto& beeps = counter.add<eng::AudioSource>();
  beeps.clip = sounds::countdown();
  beeps.volume = sound::level();
  counter.setActive(false);
  return counter;
}

// ---- panels ----

// A dimmed screen with a card in the middle; the dim swallows presses, so
// nothing under the panel can be pressed while it shows.
Object& panel(Object& canvas, const std::string& name, const std::string& title, glm::vec4 accent,
              glm::vec2 cardSize = {900, 560}) {
  Object& p = ui::panel(canvas, name);
  eng::Image& dim = p.add<eng::Image>();
  dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
  eng::Image& card = ui::image(p, "Card", ui::Center, {0, 0}, cardSize, {0.07f, 0.08f, 0.11f, 0.94f});
  card.cornerRadius = 36.0f;
  eng::Image& band = ui::image(card.object(), "Band", ui::Top, {0, 0}, {cardSize.x, 130}, accent);
  band.cornerRadius = 36.0f;
  label(card.object(), "Title", ui::Top, {0, -20}, {cardSize.x, 90}, title, 68.0f);
  p.setActive(false);
  return p;
}

eng::Button& panelButton(Object& panelObj, const std::string& name, glm::vec2 at, const std::string& text,
                         glm::vec4 color, Key key, GameMnger& gm, const std::string& op, float width = 250.0f) {
  Object& card = *panelObj.child("Card");
  eng::Button& b = ui::button(card, name, ui::Bottom, at, {width, 120}, text, color);
  b.key = key;
  b.bind(gm, op);
  return b;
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

  // The intro's banner: which level this is.
  Object& banner = ui::element(canvas, "Banner", ui::Top, {0, -60}, {1200, 200});
  label(banner, "Level", ui::Top, {0, 0}, {1200, 70}, "LEVEL " + std::to_string(level.number), 54.0f, true,
        {1.0f, 0.8f, 0.25f, 1.0f});
  label(banner, "Title", ui::Top, {0, -70}, {1200, 110}, level.title, 96.0f);
  readout.banner = &banner;
  readout.manager = &gm;


  // ---- what shows while racing ----
  Object& gameplay = ui::panel(canvas, "GamePlayUI");
  hud.gamePlayUI = &gameplay;
  readout.gamePlayUI = &gameplay;
  hud.needle = &buildDial(gameplay, readout);

  // The shift lights over the dial: both lit short of the window, green
  // alone inside it, red alone past it.
  Object& lights = ui::element(gameplay, "ShiftLights", ui::BottomLeft, {36.0f + kDialSize * 0.5f - 150.0f, 500},
                               {300, 56});
  eng::Image& green = ui::image(lights, "GreenBar", ui::Left, {0, 0}, {140, 48}, {0.2f, 0.95f, 0.35f, 1.0f});
  green.cornerRadius = 24.0f;
  eng::Image& red = ui::image(lights, "RedBar", ui::Right, {0, 0}, {140, 48}, {1.0f, 0.2f, 0.15f, 1.0f});
  red.cornerRadius = 24.0f;

  // Remarks on a shift, big in the middle.
  auto remark = [&](const char* name, const char* text, glm::vec4 color) {
    eng::Text& t = label(gameplay, name, ui::Center, {0, 250}, {1000, 170}, text, 130.0f, true, color);
    t.object().setActive(false);
    return &t.object();
  };
  Object* early = remark("Early", "EARLY", {1.0f, 0.66f, 0.12f, 1.0f});
  Object* perfect = remark("Perfect", "PERFECT!", {0.3f, 1.0f, 0.45f, 1.0f});
  Object* late = remark("Late", "LATE", {1.0f, 0.28f, 0.22f, 1.0f});

  // The player's hands: gear up big on the right, the booster beside it.
  Object& controls = ui::panel(gameplay, "Controls");
  hud.controls = &controls;
  eng::Button& gearUp =
      roundButton(controls, "GearUp", ui::BottomRight, {-56, 44}, {340, 340}, "SHIFT", kShiftColor, Key::Space);
  gearUp.object().add<eng::GearUpButton>();
  gearUp.onDown.bind(*gearUp.object().get<eng::GearUpButton>(), "press");
  gearUp.altKeys = {Key::Up};
  gearUp.padButton = eng::PadButton::A;
  gearUp.object().child("Text")->get<eng::Text>()->fontSize = 78.0f;
  label(gearUp.object(), "Arrow", ui::Center, {0, 88}, {200, 90}, "\u25B2", 64.0f);
  hud.gearUp = &gearUp.object();


  // The booster's flames, behind the booster button; the gauge finds them by
  // their tag and shows them with the booster.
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

  // The drift button takes the gear-up's place for a moment at the turn.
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

  eng::Button& pauseButton =
      roundButton(gameplay, "PauseButton", ui::TopRight, {-30, -30}, {130, 130}, "II", kGreyColor, Key::None);
  pauseButton.bind(gm, "pause");
  eng::Text& pauseKey = label(gameplay, "PauseKey", ui::TopRight, {-30, -166}, {200, 36}, "Esc  Start", 26.0f, false);
  canvas.add<KeyHints>().keyLabels.emplace_back(&pauseKey.object());

  buildProgress(gameplay, hud, level);
  readout.youLabel = hud.youLabel;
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
  Object& pausePanel = panel(canvas, "Pause", "PAUSED", kCalmColor);
  label(*pausePanel.child("Card"), "Hint", ui::Center, {0, 40}, {800, 60}, "Esc resumes", 40.0f, false);
  panelButton(pausePanel, "Resume", {-290, 50}, "RESUME", kShiftColor, Key::None, gm, "unpause");
  panelButton(pausePanel, "Replay", {0, 50}, "REPLAY", kCalmColor, Key::R, gm, "replay");
  panelButton(pausePanel, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.pause = &pausePanel;

  auto& results = canvas.add<RaceResults>();
  results.manager = &gm;
  results.Early = early;
  results.Perfect = perfect;
  results.Late = late;
  results.endZ = track::kEndPointZ;

  Object& won = panel(canvas, "MissionComplete", "MISSION COMPLETE", {0.14f, 0.62f, 0.3f, 1.0f}, kResultCard);
  Object& wonCard = *won.child("Card");
  readout.cashWon = &label(wonCard, "CashWon", ui::Center, {0, 190}, {800, 100}, "+0", 88.0f, true, kGold);
  readout.cashTotal = &label(wonCard, "Cash", ui::Center, {0, 125}, {800, 50}, "", 34.0f, false);
  results.wonTime = &label(wonCard, "Time", ui::Center, {-250, 50}, {480, 70}, "", 48.0f);
  results.wonTrap = &label(wonCard, "Trap", ui::Center, {250, 50}, {480, 70}, "", 48.0f);
  results.wonMargin = &label(wonCard, "Margin", ui::Center, {-250, -20}, {480, 60}, "", 36.0f, false);
  results.wonBest = &label(wonCard, "Best", ui::Center, {250, -20}, {480, 60}, "", 36.0f, false, kGold);
  eng::Text& newBest = label(wonCard, "NewBest", ui::Center, {260, -70}, {400, 50}, "NEW BEST!", 36.0f, true,
                             {0.3f, 1.0f, 0.45f, 1.0f});
  auto& pulse = newBest.object().add<GrowAndShrink>();
  pulse.growthBound = 1.12f;
  pulse.shrinkBound = 0.92f;
  pulse.approachSpeed = 0.8f;
  newBest.object().setActive(false);
  results.newBest = &newBest.object();
  results.wonShifts = &label(wonCard, "Shifts", ui::Center, {0, -140}, {1000, 90}, "", 30.0f, false);
  results.wonShifts->wrap = true;
  eng::Button& nextButton = panelButton(won, "Next", {-290, 50}, "NEXT", kShiftColor, Key::Return, gm, "next");
  // The way on pulses, gently.
  auto& nextPulse = nextButton.object().child("Text")->add<GrowAndShrink>();
  nextPulse.growthBound = 1.08f;
  nextPulse.shrinkBound = 0.94f;
  nextPulse.approachSpeed = 0.5f;
  panelButton(won, "Replay", {0, 50}, "REPLAY", kCalmColor, Key::R, gm, "replay");
  panelButton(won, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionComplete = &won;
  readout.missionComplete = &won;

  Object& lost = panel(canvas, "MissionFail", "MISSION FAILED", kDriftColor, kResultCard);
  Object& lostCard = *lost.child("Card");
  // The race manager removes both cars with the result, so the panel says
  // how the race ended.
  results.lostMargin = &label(lostCard, "Margin", ui::Center, {0, 170}, {1000, 80}, "", 52.0f, true, kGold);
  results.lostTime = &label(lostCard, "Time", ui::Center, {0, 95}, {1000, 60}, "", 38.0f, false);
  results.lostShifts = &label(lostCard, "Shifts", ui::Center, {0, 20}, {1000, 80}, "", 30.0f, false);
  results.lostShifts->wrap = true;
  label(lostCard, "Hint", ui::Center, {0, -80}, {1000, 60}, "Shift in the green and drift at the turn.", 36.0f,
        false);
  panelButton(lost, "Replay", {-290, 50}, "REPLAY", kShiftColor, Key::R, gm, "replay");
  panelButton(lost, "Next", {0, 50}, "NEXT", kCalmColor, Key::Return, gm, "next");
  panelButton(lost, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, gm, "Menu");
  hud.missionFail = &lost;

  Object& risk = panel(canvas, "Risk", "CAR TOO WEAK?", kBoostColor, {1000, 600});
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

  // ---- the behaviours that drive the HUD ----
  gaugeObject.add<eng::RpmDashboard>().needle = hud.needle;
  auto& gauge = gaugeObject.add<ShiftingRemarks>();
  gauge.needle = hud.needle;
  gauge.Early = early;
  gauge.Late = late;
  gauge.Perfect = perfect;
  gauge.GreenBar = &green.object();
  gauge.RedBar = &red.object();
  gauge.booster = hud.booster;
  return hud;
}

}  // namespace hud
