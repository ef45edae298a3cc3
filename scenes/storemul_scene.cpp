#include "scenes/storemul_scene.h"

#include <string>

#include "content/audio/sounds.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_build.h"
#include "scenes/front_music.h"
#include "content/pictures/garage_art.h"
#include "scenes/store_scene.h"
#include "scripts/frontend/loading_bar.h"
#include "scripts/garage/select_caption.h"
#include "scripts/garage/storemul.h"
#include "scripts/state/roster.h"
#include "scripts/state/scenes.h"

namespace garage {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.7f};
const glm::vec4 kGreen{0.16f, 0.68f, 0.34f, 1.0f};
// Each player's colour, as on the two-player race's names.
const glm::vec4 kPlayerColor[2] = {{1.0f, 0.72f, 0.2f, 1.0f}, {0.45f, 0.8f, 1.0f, 1.0f}};

// Gives every caption the same centred, bold, shadowed look and returns it, so that a caller can
// undo a default, as the offer text does with bold.
eng::Text& label(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                 const std::string& s, float fontSize, glm::vec4 color = kWhite) {
  eng::Text& t = ui::text(parent, name, anchor, at, size, s, fontSize, TextAnchor::MiddleCenter);
  t.bold = true;
  t.color = color;
  t.shadow = kShadow;
  return t;
}

// A player's marker over car j: the name over the roof, once, the first
// player's over the second's, so that two names on one car never overlap and
// each may take the car's width. side 0 the first player, 1 the second.
Object& marker(Object& stand, int side) {
  Object& m = *stand.createChild(side == 0 ? "P1Marker" : "P2Marker");
  // Low over the roof, so the first player's name keeps clear of the prompt
  // under the title on a wide phone as on a monitor.
  m.transform.setLocalPosition({0.0f, side == 0 ? 2.2f : 1.7f, 0.0f});
  auto& name = m.add<eng::Label3D>();
  name.characterSize = 0.5f;
  name.maxWidth = 3.4f;  // about the car's length as the camera sees it
  name.minCharacterSize = 0.3f;
  name.color = kPlayerColor[side];
  m.setActive(false);
  return m;
}

}  // namespace

void buildStoremul(eng::Engine& engine) {
  Object& garageObject = engine.createObject("Storemul");
  Storemul& store = garageObject.add<Storemul>();
  Showroom room = buildShowroom(engine, store);

  // The prompt under the title: whose turn it is.
  for (int side = 0; side < 2; ++side) {
    eng::Text& prompt = label(*room.storeUI, side == 0 ? "SelectPlayer1" : "SelectPlayer2", ui::Top, {0, -128},
                              {1200, 80}, "", 56.0f, kPlayerColor[side]);
    prompt.minFontSize = 36.0f;
    prompt.object().setActive(false);
    (side == 0 ? store.selectplayer1 : store.selectplayer2) = &prompt;
  }

  // The select/buy button: its picture is the face the garage reads.
  const FaceButton select = buildFaceButton(room, "PlayerSelector", store);
  auto& words = select.button->object().add<SelectCaption>();
  words.face = select.face;
  words.caption = select.caption;
  words.store = &store;

  // The dialog only tells the players why: the two-player garage has no
  // rewarded video, cash is won in the one-player races.
  eng::Text& offer = label(*room.dialogCard, "Offer", ui::Center, {0, 50}, {900, 160},
                           "Win races in the one-player game to earn more cash.", 44.0f);
  offer.bold = false;
  offer.wrap = true;
  // With no offer beside it, the close button sits in the middle.
  for (const char* name : {"Close", "CloseKey"}) {
    auto* rect = room.dialogCard->child(name)->get<eng::RectTransform>();
    rect->setAnchoredPosition({0.0f, rect->anchoredPosition().y});
  }

  // After both choices: play, into the two-player race.
  eng::Button& play = ui::button(*room.storeUI, "Play", ui::BottomRight, {-60, 50}, {520, 160}, "PLAY \u25B6", kGreen);
  play.key = Key::Return;
  play.padButton = PadButton::Start;
  play.bind(store, "Playgame");
  play.object().child("Text")->get<eng::Text>()->fontSize = 60.0f;
  play.object().setActive(false);

  // The loading screen over everything, with its bar.
  Object& loading = ui::panel(*room.canvas, "LoadingScreen");
  loading.add<eng::Image>().color = {0.03f, 0.04f, 0.06f, 1.0f};
  label(loading, "Title", ui::Center, {0, 90}, {1200, 120}, "HEAD TO HEAD", 90.0f);
  eng::Image& track = ui::image(loading, "Track", ui::Center, {0, -60}, {900, 40}, {0.2f, 0.22f, 0.27f, 1.0f});
  track.cornerRadius = 20.0f;
  eng::Image& fill = ui::image(loading, "Bar", ui::Center, {0, -60}, {900, 40}, kGreen);
  fill.type = eng::Image::Type::Filled;
  fill.fillAmount = 0.0f;
  eng::Text& percent = label(loading, "Percent", ui::Center, {0, -130}, {400, 60}, "0 %", 44.0f);
  auto& bar = loading.add<LoadingBar>();
  bar.fill = &fill;
  bar.percent = &percent;
  eng::Ref<Storemul> source(&store);
  bar.source = [source]() -> const eng::AsyncLoad* { return source ? source->loading() : nullptr; };
  loading.setActive(false);

  // Each name is drawn once: the markers have no second label, so p1child
  // and p2child stay empty.
  for (const eng::Ref<Object>& stand : room.cars) {
    store.p1.emplace_back(&marker(*stand, 0));
    store.p2.emplace_back(&marker(*stand, 1));
  }

  wireGarage(store, room);
  store.PlayerSelector = select.button;
  store.Select = playFace();
  store.Purchase = purchaseFace();
  store.Play = &play.object();
  store.LoadingScreen = &loading;
}

void registerStoremul(eng::Engine& engine) {
  engine.scenes.add(scenes::kStoreMulIndex, std::string(scenes::kStoreMul), [](eng::Engine& e) { buildStoremul(e); });
}

}  // namespace garage
