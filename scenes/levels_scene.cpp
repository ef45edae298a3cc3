#include "scenes/levels_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_build.h"
#include "scenes/front_music.h"
#include "content/pictures/level_cards.h"
#include "scenes/scene_text.h"
#include "scripts/state/levels.h"
#include "scripts/frontend/card_depth.h"
#include "scripts/frontend/level_card_record.h"
#include "scripts/frontend/levels.h"
#include "scripts/frontend/loading_bar.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"

namespace {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

constexpr float kPi = 3.14159265f;
// The ring, in reference pixels: slot s stands at s * kSlotDegrees round it,
// slot 0 in front, slot 1 to its right; the back of the ring is drawn higher,
// as seen from above.
constexpr float kSlotDegrees = 360.0f / static_cast<float>(Levels::kCards);
constexpr float kRingRadius = 620.0f;
constexpr float kRingRise = 120.0f;
const glm::vec2 kCardSize{540.0f, 360.0f};

const glm::vec4 kWhite{1.0f};
const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.75f};
const glm::vec4 kGo{0.16f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kCalm{0.22f, 0.46f, 0.86f, 1.0f};
const glm::vec4 kGrey{0.36f, 0.38f, 0.42f, 1.0f};

// The carousel's labels sit on pictures: a shade darker shadow than elsewhere.
eng::Text& label(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                 const std::string& s, float fontSize, bool bold = true, glm::vec4 color = kWhite,
                 TextAnchor align = TextAnchor::MiddleCenter) {
  return scene::label(parent, name, anchor, at, size, s, fontSize, bold, color, align, kShadow);
}

eng::Button& button(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                    const std::string& text, glm::vec4 color, Key key, Levels& levels, const std::string& op,
                    float fontSize = 56.0f) {
  eng::Button& b = ui::button(parent, name, anchor, at, size, text, color);
  b.key = key;
  b.object().child("Text")->get<eng::Text>()->fontSize = fontSize;
  b.bind(levels, op);
  return b;
}

// Card k's slot place on the ring (its place at the start: card s in slot s).
glm::vec3 slotPosition(int s) {
  const float a = static_cast<float>(s) * kSlotDegrees * kPi / 180.0f;
  return {kRingRadius * std::sin(a), kRingRise * 0.5f * (1.0f - std::cos(a)), -kRingRadius * std::cos(a)};
}

Object& buildCard(Object& ring, Levels& levels, const LevelSpec& level) {
  const int k = level.number - 1;
  const glm::vec3 at = slotPosition(k);
  eng::Image& picture = ui::image(ring, "Card" + std::to_string(level.number), ui::Center, {at.x, at.y}, kCardSize,
                                  kWhite, k == 0 ? cards::levelPicture(1, level.theme) : cards::lockedPicture(level.number, level.theme));
  Object& card = picture.object();
  card.transform.setLocalPosition(at);
  card.transform.setLocalEulerAngles({0.0f, static_cast<float>(k) * kSlotDegrees, 0.0f});
  picture.raycastTarget = false;  // flicks pass through to the dispatcher

  // The level's number in a badge at the start of the band along the
  // bottom, its name on the band beside it.
  eng::Image& band = ui::image(card, "Band", ui::Bottom, {0, 0}, {kCardSize.x, 84}, {0.0f, 0.0f, 0.0f, 0.62f});
  band.raycastTarget = false;
  eng::Text& title = label(card, "Title", ui::Bottom, {46, 8}, {kCardSize.x - 110, 70}, level.title, 44.0f);
  title.minFontSize = 36.0f;
  eng::Image& badge = ui::image(card, "Badge", ui::BottomLeft, {12, 6}, {72, 72}, {1.0f, 0.45f, 0.12f, 1.0f});
  badge.cornerRadius = 36.0f;
  badge.raycastTarget = false;
  eng::Text& number = label(badge.object(), "Number", ui::Center, {0, 0}, {72, 72}, std::to_string(level.number), 44.0f);

  // The player's record on a plate across the top: the medal's disc, then
  // two lines (LevelCardRecord fills them from the store). On a phone a card
  // is a couple of hundred pixels wide, so the lines take the whole width at
  // a size that still reads, shrinking only a little for the longest.
  eng::Image& plate = ui::image(card, "Record", ui::Top, {0, -12}, {kCardSize.x - 24, 108}, {0.0f, 0.0f, 0.0f, 0.62f});
  plate.cornerRadius = 14.0f;
  plate.raycastTarget = false;
  eng::Image& disc = ui::image(plate.object(), "MedalDisc", ui::Right, {-12, 0}, {64, 64}, kWhite);
  disc.cornerRadius = 32.0f;
  disc.raycastTarget = false;
  // Left-aligned across the plate, the disc at its far end (the end a
  // neighbour on the right shows past the front card): the lines beside a
  // medal are short, the longer ones (a locked level's, a first race's)
  // come without the disc.
  eng::Text& first = label(plate.object(), "First", ui::Left, {12, 25}, {kCardSize.x - 44, 52}, "", 42.0f, true,
                           kWhite, TextAnchor::MiddleLeft);
  first.minFontSize = 32.0f;
  eng::Text& second = label(plate.object(), "Second", ui::Left, {12, -25}, {kCardSize.x - 44, 50}, "", 40.0f,
                            true, kWhite, TextAnchor::MiddleLeft);
  second.minFontSize = 32.0f;
  auto& record = card.add<LevelCardRecord>();
  record.level = &level;
  record.medalDisc = &disc;
  record.firstLine = &first;
  record.secondLine = &second;
  record.plate = &plate.object();

  auto& depth = card.add<CardDepth>();
  depth.radius = kRingRadius;
  depth.tinted = {&picture, &band, &title, &badge, &number, &plate, &disc, &first, &second};

  levels.images[k] = &card;
  levels.img[k] = &picture;
  levels.Unlocked[k] = cards::levelPicture(level.number, level.theme);
  levels.locked[k] = cards::lockedPicture(level.number, level.theme);
  return card;
}

void buildLoadingScreen(Object& canvas, Levels& levels) {
  Object& screen = ui::panel(canvas, "LoadingScreen");
  screen.add<eng::Image>().color = {0.03f, 0.04f, 0.08f, 1.0f};
  label(screen, "Loading", ui::Center, {0, 120}, {1200, 140}, "LOADING", 110.0f);
  eng::Image& track = ui::image(screen, "Track", ui::Center, {0, -40}, {1100, 60}, {0.15f, 0.16f, 0.2f, 1.0f});
  track.cornerRadius = 30.0f;
  eng::Image& fill = ui::image(track.object(), "Fill", ui::Center, {0, 0}, {1100, 60}, {1.0f, 0.45f, 0.12f, 1.0f});
  fill.type = eng::Image::Type::Filled;
  fill.fillAmount = 0.0f;
  eng::Text& percent = label(screen, "Percent", ui::Center, {0, -130}, {400, 70}, "0 %", 48.0f, false);
  auto& bar = screen.add<LoadingBar>();
  bar.levels = &levels;
  bar.fill = &fill;
  bar.percent = &percent;
  screen.setActive(false);
  levels.LoadingScreen = &screen;
}

}  // namespace

void buildLevelSelect(eng::Engine& engine) {
  Object& cam = engine.createObject("Main Camera");
  cam.tag = std::string(tags::kMainCamera);
  auto& camera = cam.add<eng::Camera>();
  camera.skyTop = {0.03f, 0.05f, 0.14f};
  camera.skyHorizon = {0.18f, 0.24f, 0.42f};
  camera.skyGround = {0.05f, 0.05f, 0.08f};
  cam.add<eng::AudioListener>();

  Object& managerObject = engine.createObject("LevelSelect");
  auto& levels = managerObject.add<Levels>();
  levels.music = frontMusicTemplate();
  levels.click = sounds::click();
  levels.Swipe = sounds::swipe();

  Object& canvas = ui::canvas(engine, "Canvas");
  label(canvas, "Heading", ui::Top, {0, -40}, {1200, 110}, "SELECT LEVEL", 84.0f);

  // The ring: a floor under the cards first, then the ten cards in slot order.
  Object& ring = ui::element(canvas, "Ring", ui::Center, {0, 60}, {10, 10});
  eng::Image& floor = ui::image(ring, "Floor", ui::Center, {0, -150}, {1700, 260}, {0.0f, 0.0f, 0.0f, 0.35f});
  floor.cornerRadius = 130.0f;
  floor.raycastTarget = false;
  for (const LevelSpec& level : levelTable()) buildCard(ring, levels, level);
  // The scene's own drawing order, which stands while only level 1 is open:
  // the front card over its neighbours, these over the rest, as the carousel
  // orders them when it turns.
  // Slots furthest first: the others in slot order, then the near ones from
  // the fifth nearest to the front.
  std::vector<int> drawnFrom;
  const auto& near = Levels::kNearSlots;
  for (int s = 0; s < Levels::kCards; ++s)
    if (std::find(near.begin(), near.end(), s) == near.end()) drawnFrom.push_back(s);
  drawnFrom.insert(drawnFrom.end(), near.rbegin(), near.rend());
  for (int slot : drawnFrom) levels.images[slot]->setSiblingIndex(static_cast<int>(ring.children().size()));

  // The bottom fifth of the screen is for the controls; flicks are above it.
  eng::Button& turnLeft = button(canvas, "Previous", ui::Bottom, {-490, 36}, {220, 140}, "\u25C0", kCalm, Key::Left,
                                 levels, "turnNext", 64.0f);
  turnLeft.padButton = PadButton::DpadLeft;
  eng::Button& start = button(canvas, "Start", ui::Bottom, {0, 36}, {480, 140}, "START", kGo, Key::Return, levels, "load", 72.0f);
  start.padButton = PadButton::A;
  levels.nxt = &start;
  eng::Button& turnRight = button(canvas, "NextCard", ui::Bottom, {490, 36}, {220, 140}, "\u25B6", kCalm, Key::Right,
                                  levels, "turnBack", 64.0f);
  turnRight.padButton = PadButton::DpadRight;
  button(canvas, "Back", ui::TopLeft, {40, -36}, {260, 120}, "BACK", kGrey, Key::None, levels, "prev", 48.0f);
  label(canvas, "BackKey", ui::TopLeft, {40, -162}, {260, 40}, "Esc / (B)", 30.0f, false);
  label(canvas, "FlickHint", ui::Bottom, {0, 196}, {1200, 44}, "Flick the cards or use \u2190 \u2192", 32.0f, false,
        {0.75f, 0.78f, 0.85f, 1.0f});

  buildLoadingScreen(canvas, levels);
  scene::hintKeysOnlyToKeyPlayers(canvas);
}

void registerLevelSelect(eng::Engine& engine) {
  engine.scenes.add(scenes::kLevelsIndex, std::string(scenes::kLevels), buildLevelSelect);
}
