#include "scenes/tutorial_scene.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui_build.h"
#include "content/pictures/coach_art.h"
#include "scenes/level_scene.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/shift_cue.h"
#include "scripts/race/toturial_manager.h"
#include "scripts/state/levels.h"
#include "scripts/state/scenes.h"
#include "scripts/ui/grow_and_shrink.h"

namespace tutorial {

namespace ui = eng::ui;
using eng::Object;

namespace {

// Level 1's road and rival: the gentlest race to learn on. The name keeps the
// drift on the button (only "level1" and "level2" drift by themselves).
LevelSpec tutorialSpec() {
  LevelSpec spec = *levelByNumber(1);
  spec.scene = "levelTutorial";
  spec.title = "Learn to race";
  return spec;
}

constexpr glm::vec2 kHandSize{170.0f, 210.0f};

// One hand: the picture with its fingertip at `tip` (reference pixels from
// the canvas's bottom-right corner), and a card with the instruction and the
// keys, its bottom-right corner at `card`. Nothing of it takes presses: the
// control under the finger must stay pressable.
Object& hand(Object& coachPanel, const char* name, glm::vec2 tip, glm::vec2 card, const std::string& what,
             const std::string& keys) {
  Object& h = ui::panel(coachPanel, name);
  eng::Image& picture = ui::image(h, "Hand", ui::BottomRight, {tip.x + kHandSize.x * 0.5f, tip.y}, kHandSize,
                                  glm::vec4(1.0f), coach::pointingHand());
  picture.raycastTarget = false;
  eng::Image& tipCard = ui::image(h, "Tip", ui::BottomRight, card, {640, 170}, {0.05f, 0.06f, 0.09f, 0.92f});
  tipCard.cornerRadius = 28.0f;
  tipCard.raycastTarget = false;
  eng::Text& text = ui::text(tipCard.object(), "Text", ui::Top, {0, -14}, {600, 100}, what, 44.0f);
  text.bold = true;
  text.wrap = true;
  eng::Text& key = ui::text(tipCard.object(), "Keys", ui::Bottom, {0, 12}, {600, 44}, keys, 32.0f);
  key.color = {1.0f, 0.8f, 0.3f, 1.0f};
  h.setActive(false);
  return h;
}

}  // namespace

void buildTutorial(eng::Engine& engine) {
  static const LevelSpec spec = tutorialSpec();
  LevelScene level = buildLevel(engine, spec);
  // Outside the ten levels: no reward, no unlock, no car-strength warning.
  level.manager->level = nullptr;
  const hud::Hud& h = level.hud;
  if (Object* banner = h.canvas->child("Banner")) {
    if (Object* l = banner->child("Level"))
      if (auto* t = l->get<eng::Text>()) t->text = "TUTORIAL";
  }

  // The hands, over the race's controls but under its panels: a pause taken
  // during a lesson (the back key, the window losing the focus) draws its
  // panel over the frozen lesson, not the lesson over the panel. The gear-up
  // control and the drift button share the bottom-right corner; the booster
  // sits to their left.
  Object& coachPanel = ui::panel(*h.canvas, "Coach");
  if (Object* pausePanel = h.canvas->child("Pause")) coachPanel.setSiblingIndex(pausePanel->siblingIndex());
  Object& shifting = hand(coachPanel, "ShiftingHand", {-226, 372}, {-330, 430},
                          "The needle is in the green: tap SHIFT!", "Space / Up   (A)");
  Object& drifting = hand(coachPanel, "DriftingHand", {-266, 372}, {-330, 430},
                          "The turn! Tap DRIFT to spin round.", "D   (B)");
  Object& boosting = hand(coachPanel, "BoostHand", {-535, 240}, {-360, 470},
                          "On the way back: tap BOOST for speed!", "N / Shift   (X)");

  // Past the lessons' gears, a cue that freezes nothing, pulsing at SHIFT.
  Object& cue = hand(coachPanel, "ShiftCue", {-226, 372}, {-330, 430}, "Keep shifting in the green: tap SHIFT!",
                     "Space / Up   (A)");
  auto& pulse = cue.add<GrowAndShrink>();
  pulse.growthBound = 1.06f;
  pulse.shrinkBound = 0.96f;
  pulse.approachSpeed = 0.6f;
  auto& shiftCue = coachPanel.add<ShiftCue>();
  shiftCue.needle = h.needle;
  shiftCue.cue = &cue;
  shiftCue.coach = &coachPanel;
  shiftCue.gamePlay = h.gamePlayUI;

  auto& coach = engine.createObject("Tutorial").add<toturialManager>();
  coach.needle = h.needle;
  coach.ShiftingHand = &shifting;
  coach.DriftingHand = &drifting;
  coach.BoostHand = &boosting;
  coach.DrftngButton = h.driftButton;

  // Each of the three controls resumes the game, after its own action (the
  // gear change, the drift, the boost) has been taken at the press.
  for (Object* control : {h.gearUp, h.driftButton, h.booster})
    if (auto* b = control ? control->get<eng::Button>() : nullptr) b->onDown.bind(coach, "Clicked");
}

void registerTutorial(eng::Engine& engine) {
  engine.scenes.add(scenes::kLevelTutorialIndex, std::string(scenes::kLevelTutorial),
                    [](eng::Engine& e) { buildTutorial(e); });
}

}  // namespace tutorial
