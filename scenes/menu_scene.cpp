#include "scenes/menu_scene.h"

#include <string>

#include "content/audio/sounds.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_build.h"
#include "scenes/card_painting.h"
#include "scenes/front_music.h"
#include "content/pictures/menu_art.h"
#include "scenes/scene_text.h"
#include "scenes/text_bake.h"
#include "scripts/frontend/daily_reward_script.h"
#include "scripts/frontend/main_menu_controller.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/ui/slider_keys.h"

namespace {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

constexpr int kNameLimit = names::kNameLimit;        // letters in a player's name
constexpr float kRewardWait = 24.0f * 3600.0f * 1000.0f;  // the daily reward's period, ms

const glm::vec4 kWhite{1.0f};
const glm::vec4 kGo{0.16f, 0.72f, 0.36f, 1.0f};
const glm::vec4 kCalm{0.22f, 0.46f, 0.86f, 1.0f};
const glm::vec4 kGrey{0.36f, 0.38f, 0.42f, 1.0f};
const glm::vec4 kRed{0.86f, 0.24f, 0.18f, 1.0f};
const glm::vec4 kGold{1.0f, 0.8f, 0.25f, 1.0f};

using scene::label;

eng::Button& button(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                    const std::string& text, glm::vec4 color, Key key, MainMenuController& menu, const std::string& op,
                    float fontSize = 48.0f) {
  eng::Button& b = ui::button(parent, name, anchor, at, size, text, color);
  b.key = key;
  b.object().child("Text")->get<eng::Text>()->fontSize = fontSize;
  if (!op.empty()) b.bind(menu, op);
  return b;
}

// A dimmed screen with a card in the middle; the dim catches every press
// meant for the panel beneath.
Object& panel(Object& canvas, const std::string& name, const std::string& title, glm::vec2 cardSize,
              glm::vec4 accent, float dim = 0.6f) {
  Object& p = ui::panel(canvas, name);
  p.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, dim};
  eng::Image& card = ui::image(p, "Card", ui::Center, {0, 0}, cardSize, {0.07f, 0.08f, 0.11f, 1.0f});
  card.cornerRadius = 36.0f;
  eng::Image& band = ui::image(card.object(), "Band", ui::Top, {0, 0}, {cardSize.x, 130}, accent);
  band.cornerRadius = 36.0f;
  band.raycastTarget = false;
  label(card.object(), "Title", ui::Top, {0, -20}, {cardSize.x, 90}, title, 68.0f);
  p.setActive(false);
  return p;
}

Object& card(Object& panelObj) { return *panelObj.child("Card"); }

// A round toggle with its "on" icon over the struck-out one.
eng::Button& audioToggle(Object& parent, const std::string& name, glm::vec2 at, const eng::SpritePtr& on,
                         const eng::SpritePtr& off, Key key, PadButton pad, MainMenuController& menu,
                         const std::string& op, eng::Ref<eng::Image>& icon) {
  eng::Button& b = ui::button(parent, name, ui::Center, at, {150, 150}, "", kGrey);
  b.cornerRadius = 75.0f;
  b.key = key;
  b.padButton = pad;
  b.bind(menu, op);
  eng::Image& offIcon = ui::image(b.object(), "Off", ui::Center, {0, 0}, {110, 110}, kWhite, off);
  offIcon.raycastTarget = false;
  // The "on" icon sits on a disc of its own that covers the struck-out one.
  eng::Image& onIcon = ui::image(b.object(), "On", ui::Center, {0, 0}, {150, 150}, {0.16f, 0.62f, 0.34f, 1.0f});
  onIcon.cornerRadius = 75.0f;
  onIcon.raycastTarget = false;
  eng::Image& picture = ui::image(onIcon.object(), "Icon", ui::Center, {0, 0}, {110, 110}, kWhite, on);
  picture.raycastTarget = false;
  icon = &onIcon;
  return b;
}

eng::Slider& audioSlider(Object& parent, const std::string& name, float y, const std::string& title,
                         const std::string& keys, MainMenuController& menu, const std::string& op, Key down, Key up,
                         PadButton padDown, PadButton padUp) {
  label(parent, name + "Label", ui::Center, {60, y + 62}, {640, 50}, title, 40.0f, true, kWhite, TextAnchor::MiddleLeft);
  label(parent, name + "Keys", ui::Center, {330, y + 62}, {300, 50}, keys, 32.0f, false, {0.7f, 0.72f, 0.78f, 1.0f},
        TextAnchor::MiddleRight);
  eng::Slider& s = ui::slider(parent, name, ui::Center, {160, y}, {640, 64}, 0.0f);
  s.bind(menu, op);
  auto& k = s.object().add<SliderKeys>();
  k.slider = &s;
  k.down = down;
  k.up = up;
  k.padDown = padDown;
  k.padUp = padUp;
  return s;
}

void buildMainPanel(Object& canvas, MainMenuController& menu) {
  Object& main = ui::panel(canvas, "Menu");
  menu.Menu = &main;
  menu.cash = &label(main, "Cash", ui::TopLeft, {50, -40}, {700, 100}, "$ 0", 72.0f, true, kGold, TextAnchor::MiddleLeft);

  // The daily reward, top right: its label counts down to the next claim.
  eng::Button& reward = button(main, "DailyReward", ui::TopRight, {-50, -40}, {330, 190}, "", {0.62f, 0.3f, 0.9f, 1.0f},
                               Key::D, menu, "", 40.0f);
  reward.padButton = PadButton::X;
  auto& daily = reward.object().add<DailyRewardScript>();
  daily.timToWait = kRewardWait;
  // Its button and label, read before the claim's first frame too (the
  // reward takes them again then, from its own object).
  daily.RewardBtn = &reward;
  daily.rewardTimer = reward.object().child("Text")->get<eng::Text>();
  reward.bind(daily, "RewardClick");
  label(main, "DailyTitle", ui::TopRight, {-50, -236}, {330, 44}, "DAILY REWARD", 30.0f, true, kWhite);

  eng::Button& play = button(main, "Play", ui::Center, {0, 20}, {600, 180}, "PLAY", kGo, Key::Return, menu, "play", 96.0f);
  play.padButton = PadButton::A;
  play.cornerRadius = 40.0f;
  eng::Button& settings =
      button(main, "Settings", ui::Center, {-460, -190}, {400, 130}, "SETTINGS", kCalm, Key::S, menu, "settings");
  settings.padButton = PadButton::Y;
  button(main, "More", ui::Center, {0, -190}, {400, 130}, "MORE GAMES", kCalm, Key::G, menu, "more");
  button(main, "Rate", ui::Center, {460, -190}, {400, 130}, "RATE US", kCalm, Key::R, menu, "Rate");
  eng::Button& quit = button(main, "Quit", ui::Center, {0, -350}, {400, 120}, "QUIT", kGrey, Key::Q, menu, "OnQuit");
  // A browser tab cannot close itself: there the game has no quit button.
  if (!canvas.engine().app.canQuit) quit.object().setActive(false);
  label(main, "BackHint", ui::BottomLeft, {50, 40}, {600, 50}, "Esc / (B): back", 32.0f, false, {0.8f, 0.82f, 0.86f, 1.0f},
        TextAnchor::MiddleLeft);

  // The coins of a claim: over everything for 1.4 s, with their sound.
  Object& coins = ui::element(canvas, "RewardCoins", ui::TopRight, {-120, -300}, {420, 300});
  for (int i = 0; i < 3; ++i) {
    eng::Image& c = ui::image(coins, "Coin" + std::to_string(i), ui::Center, {(i - 1) * 110.0f, 40.0f + (i % 2) * 30.0f},
                              {130, 130}, kWhite, menuart::coin());
    c.raycastTarget = false;
  }
  label(coins, "Amount", ui::Center, {0, -90}, {420, 90}, "+100", 72.0f, true, kGold);
  auto& sound = coins.add<eng::AudioSource>();
  sound.clip = sounds::coins();
  sound.playOnAwake = true;
  coins.setActive(false);
  daily.rewardMoney = &coins;
  menu.Soundaudio.push_back(&sound);
}

void buildSettings(Object& canvas, MainMenuController& menu) {
  Object& p = panel(canvas, "Setting", "SETTINGS", {1300, 760}, kCalm);
  Object& c = card(p);
  // On a pad, X and Y turn the sound and the music off and on: the menu's
  // own X and Y lie under the panel, which takes the input while it shows.
  audioToggle(c, "SoundToggle", {-440, 110}, menuart::speakerOn(), menuart::speakerOff(), Key::S, PadButton::X, menu,
              "SoundOnOFF", menu.SoundImage);
  menu.soundBar = &audioSlider(c, "SoundBar", 90, "SOUND", "\u2190 \u2192 (D-pad)", menu, "SoundVolumeChanged", Key::Left, Key::Right,
                               PadButton::DpadLeft, PadButton::DpadRight);
  audioToggle(c, "MusicToggle", {-440, -110}, menuart::noteOn(), menuart::noteOff(), Key::M, PadButton::Y, menu,
              "MusicOnOFF", menu.MusicImage);
  menu.musicBar = &audioSlider(c, "MusicBar", -130, "MUSIC", "\u2193 \u2191 (D-pad)", menu, "MusicVolumeChanged", Key::Down, Key::Up,
                               PadButton::DpadDown, PadButton::DpadUp);
  button(c, "Back", ui::Bottom, {0, 50}, {320, 120}, "BACK", kGrey, Key::None, menu, "back");
  label(c, "BackKey", ui::Bottom, {250, 70}, {160, 60}, "Esc", 32.0f, false);
  menu.Setting = &p;
}

void buildModes(Object& canvas, MainMenuController& menu) {
  Object& p = panel(canvas, "ModeSelection", "CHOOSE MODE", {1400, 900}, kGo);
  Object& c = card(p);
  eng::Button& one = button(c, "OnePlayer", ui::Center, {-320, 210}, {560, 160}, "1 PLAYER", kGo, Key::Num1, menu,
                            "PlaySingleMode", 64.0f);
  one.padButton = PadButton::A;
  eng::Button& two = button(c, "TwoPlayers", ui::Center, {320, 210}, {560, 160}, "2 PLAYERS", kCalm, Key::Num2, menu,
                            "twoPlayerMode", 64.0f);
  two.padButton = PadButton::X;

  // The two players' names, shown for the two-player game.
  Object& names = ui::element(c, "RecordCollection", ui::Center, {0, -150}, {1300, 460});
  auto field = [&](const std::string& name, float x, const std::string& title, Key key) -> eng::InputField& {
    label(names, name + "Label", ui::Top, {x, -10}, {560, 60}, title, 44.0f);
    // Wide enough for a name of the widest letters at the limit, and the one
    // letter of grace a stored name gets as the menu opens.
    // As tall as a button: a fingertip opens it on a phone.
    eng::InputField& f = ui::inputField(names, name, ui::Top, {x, -80}, {600, 120}, kNameLimit, "name");
    f.fontSize = 48.0f;
    f.key = key;
    label(names, name + "Limit", ui::Top, {x, -206}, {560, 44}, "up to " + std::to_string(kNameLimit) + " letters",
          30.0f, false, {0.75f, 0.77f, 0.82f, 1.0f});
    return f;
  };
  menu.p1input = &field("P1Input", -320, "PLAYER 1", Key::F1);
  menu.p1input->bind(menu, "enterp1name");
  menu.p1input->onValueChanged.bind(menu, "enterp1name");
  menu.p2input = &field("P2Input", 320, "PLAYER 2", Key::F2);
  menu.p2input->bind(menu, "enterp2name");
  menu.p2input->onValueChanged.bind(menu, "enterp2name");
  eng::Button& race = button(names, "Race", ui::Bottom, {0, 10}, {420, 130}, "RACE", kGo, Key::Return, menu,
                             "PlaytwoMode", 60.0f);
  race.padButton = PadButton::Start;
  names.setActive(false);
  menu.recordCollection = &names;
  label(c, "BackKey", ui::BottomLeft, {40, 30}, {300, 50}, "Esc: back", 32.0f, false, kWhite, TextAnchor::MiddleLeft);
  menu.modeSelection = &p;
}

void buildQuit(Object& canvas, MainMenuController& menu) {
  Object& p = panel(canvas, "QuitDialog", "QUIT THE GAME?", {1000, 520}, kRed);
  Object& c = card(p);
  label(c, "Question", ui::Center, {0, 40}, {900, 80}, "Leave the races for now?", 44.0f, false);
  button(c, "Yes", ui::Bottom, {-220, 50}, {340, 120}, "YES", kRed, Key::Y, menu, "QuitApp").padButton = PadButton::Y;
  eng::Button& no = button(c, "No", ui::Bottom, {220, 50}, {340, 120}, "NO", kGo, Key::N, menu, "Dissmissquit");
  no.padButton = PadButton::A;
  menu.quitdialog = &p;
}

void buildPrivacy(Object& canvas, MainMenuController& menu) {
  Object& p = panel(canvas, "Privacy", "PRIVACY", {1400, 860}, kCalm, 0.85f);
  Object& c = card(p);
  eng::Text& body = label(
      c, "Notice", ui::Center, {0, 40}, {1220, 480},
      "Your progress (cash, cars, unlocked levels, settings and the players' names) is kept on this device only.\n\n"
      "The adverts between races are the game's own: nothing about you is collected, sent or shared.",
      42.0f, false, kWhite, TextAnchor::MiddleCenter);
  body.wrap = true;
  body.lineSpacing = 1.15f;
  eng::Button& accept = button(c, "Accept", ui::Bottom, {0, 50}, {420, 130}, "ACCEPT", kGo, Key::Return, menu, "OnAccept", 56.0f);
  accept.padButton = PadButton::A;
  p.setActive(true);  // shown until accepted; the menu hides it every frame after that
  menu.Privacy = &p;
}

}  // namespace

void buildMenu(eng::Engine& engine) {
  Object& cam = engine.createObject("Main Camera");
  cam.tag = std::string(tags::kMainCamera);
  auto& camera = cam.add<eng::Camera>();
  camera.skyTop = {0.05f, 0.06f, 0.16f};
  camera.skyHorizon = {0.55f, 0.22f, 0.28f};
  camera.skyGround = {0.08f, 0.06f, 0.1f};
  cam.add<eng::AudioListener>();
  paintCardsAhead(cam);

  Object& managerObject = engine.createObject("MainMenu");
  auto& menu = managerObject.add<MainMenuController>();
  menu.click = sounds::click();
  menu.music = frontMusicTemplate();

  Object& canvas = ui::canvas(engine, "Canvas");
  label(canvas, "Title", ui::Top, {0, -150}, {1600, 200}, "REDLINE", 180.0f, true, {1.0f, 0.45f, 0.12f, 1.0f});
  label(canvas, "Subtitle", ui::Top, {0, -345}, {1600, 70}, "DRAG RACING", 54.0f, true, kWhite);

  buildMainPanel(canvas, menu);
  buildSettings(canvas, menu);
  buildModes(canvas, menu);
  buildPrivacy(canvas, menu);
  // Over the notice too: the back key opens it before the notice is accepted.
  buildQuit(canvas, menu);
  // The coins go over every panel.
  canvas.child("RewardCoins")->setSiblingIndex(static_cast<int>(canvas.children().size()));
  menu.Menu->setActive(false);  // the notice first; once accepted the menu shows it at once
  scene::hintKeysOnlyToKeyPlayers(canvas);
}

eng::ScenePreparation menuPreparation(eng::Engine& engine) {
  eng::ScenePreparation p;
  // Pure sound and picture making: a worker has them while the window opens.
  p.before.push_back({"sounds", [] {
                        sounds::click();
                        sounds::coins();
                      },
                      true});
  // The music's own worker makes the 48 s; started once the first frame is
  // up, it leaves the window's opening the machine to itself. (Only a window
  // runs these steps: a headless run, which nobody hears, never makes it.)
  p.before.push_back({"music", [] { sounds::menuMusic()->prepare(); }});
  p.before.push_back({"pictures", [] {
                        for (auto* art : {&menuart::coin, &menuart::speakerOn, &menuart::speakerOff, &menuart::noteOn,
                                          &menuart::noteOff})
                          art();
                      },
                      true});
  // The first screen's text at this window's size: the canvas as built, and
  // the main panel when the notice is accepted (the menu shows it within its
  // first frame then; a new player meets the notice first).
  p.after.push_back({"text", [&engine] {
                       const glm::vec2 screen(engine.app.screenWidth, engine.app.screenHeight);
                       if (Object* canvas = engine.findPath("Canvas")) scene::bakeText(*canvas, screen, false);
                       Object* main = engine.findPath("Canvas/Menu");
                       if (main && eng::Prefs::current().getInt(keys::kPP) == 1)
                         scene::bakeText(*main, screen, true);
                     }});
  return p;
}

void registerMenu(eng::Engine& engine) {
  engine.scenes.add(scenes::kMenuIndex, std::string(scenes::kMenu), buildMenu);
}
