#include "scripts/frontend/main_menu_controller.h"

#include "scripts/frontend/daily_reward_script.h"

#include <string>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/sound.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"

namespace {

template <class T>
void showObjectOf(const eng::Ref<T>& c, bool on) {
  if (T* t = c.get()) t->object().setActive(on);
}

eng::Prefs& prefs() { return eng::Prefs::current(); }

}  // namespace

void MainMenuController::describe(eng::Describer& d) {
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  d.field("quitdialog", quitdialog);
  d.field("Setting", Setting);
  d.field("Menu", Menu);
  d.field("Privacy", Privacy);
  d.field("Quit", Quit);
  d.field("soundBar", soundBar);
  d.field("musicBar", musicBar);
  // The effect sources and their scene volumes answer by index ("Soun[0]").
  for (size_t k = 0; k < Soundaudio.size(); ++k) d.field("Soundaudio[" + std::to_string(k) + "]", Soundaudio[k]);
  for (size_t k = 0; k < Soun.size(); ++k) d.field("Soun[" + std::to_string(k) + "]", Soun[k]);
  d.field("modeSelection", modeSelection);
  d.field("recordCollection", recordCollection);
  d.field("cash", cash);
  d.field("p1input", p1input);
  d.field("p2input", p2input);
  d.field("musicCounter", musicCounter);
  d.field("MusicImage", MusicImage);
  d.field("soundCounter", soundCounter);
  d.field("SoundImage", SoundImage);

  d.op("OnAccept", &MainMenuController::OnAccept);
  d.op("play", &MainMenuController::play);
  d.op("settings", &MainMenuController::settings);
  d.op("back", &MainMenuController::back);
  d.op("OnQuit", &MainMenuController::OnQuit);
  d.op("Dissmissquit", &MainMenuController::Dissmissquit);
  d.op("QuitApp", &MainMenuController::QuitApp);
  d.op("more", &MainMenuController::more);
  d.op("Rate", &MainMenuController::Rate);
  d.op("PlaySingleMode", &MainMenuController::PlaySingleMode);
  d.op("PlaytwoMode", &MainMenuController::PlaytwoMode);
  d.op("twoPlayerMode", &MainMenuController::twoPlayerMode);
  d.op("enterp1name", &MainMenuController::enterp1name);
  d.op("enterp2name", &MainMenuController::enterp2name);
  d.op("SoundVolumeChanged", &MainMenuController::SoundVolumeChanged);
  d.op("MusicVolumeChanged", &MainMenuController::MusicVolumeChanged);
  d.op("SoundOnOFF", &MainMenuController::SoundOnOFF);
  d.op("MusicOnOFF", &MainMenuController::MusicOnOFF);
  d.op("returning", &MainMenuController::returning);
}

void MainMenuController::created() {
  engine().setVolume(1.0f);

  eng::Prefs& store = prefs();
  if (!store.hasKey(keys::kP1) && !store.hasKey(keys::kP2)) {
    store.setString(keys::kP1, keys::kDefaultP1);
    store.setString(keys::kP2, keys::kDefaultP2);
  }

  // One more character for a moment, so that a stored name at the limit is
  // never cut by the field it is put into.
  if (p1input) p1input->characterLimit += 1;
  if (p2input) p2input->characterLimit += 1;
  invoke("returning", kLimitGrace);

  if (p1input) p1input->setText(store.getString(keys::kP1));
  if (p2input) p2input->setText(store.getString(keys::kP2));

  engine().app.sleepTimeout = -1;  // the screen never dims while the game runs

  if (!store.hasKey(keys::kSound)) store.setFloat(keys::kSound, 1.0f);
  if (!store.hasKey(keys::kMusic)) store.setFloat(keys::kMusic, 1.0f);

  if (!engine().findWithTag(tags::kMusic) && music) {
    eng::Object& m = engine().instantiate(music, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().dontDestroyOnLoad(m);
  }
  setMusicVolume(store.getFloat(keys::kMusic));

  Soun.assign(Soundaudio.size(), 0.0f);
  for (size_t i = 0; i < Soundaudio.size(); ++i)
    if (eng::AudioSource* s = Soundaudio[i].get()) Soun[i] = s->volume;
  applySound();

  const float sound = sound::level(store);
  const float musicLevel = store.getFloat(keys::kMusic);
  if (soundBar) soundBar->setValue(sound);
  if (musicBar) musicBar->setValue(musicLevel);

  if (musicLevel == 0.0f) {
    showObjectOf(MusicImage, false);
    musicCounter = 1;
  } else if (musicLevel == 1.0f) {
    showObjectOf(MusicImage, true);
    musicCounter = 0;
  }
  if (sound == 0.0f) {
    showObjectOf(SoundImage, false);
    soundCounter = 1;
  } else if (sound == 1.0f) {
    showObjectOf(SoundImage, true);
    soundCounter = 0;
  }
}

void MainMenuController::start() {
  Quit = false;
  if (DailyRewardScript* r = engine().findObjectOfType<DailyRewardScript>(true)) reward_ = r;
  eng::AdService::instance().initialize();
}

void MainMenuController::update() {
  // The daily reward's 100 is seen arriving: the change of the frame its
  // coins come up counts; any other change of the cash is on the label at once.
  const bool coins = reward_ && reward_->rewardMoney && reward_->rewardMoney->activeSelf();
  const bool rewardPaid = coins && !coinsShown_;
  coinsShown_ = coins;
  if (cash)
    cash->text = CashCount::text(
        cashCount_.step(prefs().getInt(keys::kCash), engine().time.unscaledDeltaTime(), rewardPaid));

  if (eng::Input::of(engine()).backPressed()) {
    playClickSound();
    if (visible(Setting)) {
      show(Setting, false);
      show(Menu, true);
    } else if (visible(modeSelection)) {
      show(modeSelection, false);
      show(recordCollection, false);
      show(Menu, true);
    } else {
      Quit = !Quit;
      if (!Quit) {
        show(quitdialog, false);
        show(Menu, true);
      } else {
        show(quitdialog, true);
        show(Menu, false);
      }
    }
  }

  if (prefs().getInt(keys::kPP) == 1) {
    show(Privacy, false);
    show(Menu, true);
  }
}

// ---- panels ----

void MainMenuController::OnAccept() {
  playClickSound();
  show(Privacy, false);
  show(Menu, true);
  prefs().setInt(keys::kPP, 1);
}

void MainMenuController::play() {
  playClickSound();
  show(Menu, false);
  show(modeSelection, true);
}

void MainMenuController::settings() {
  playClickSound();
  show(Setting, true);
  show(Menu, false);
}

void MainMenuController::back() {
  playClickSound();
  show(Menu, true);
  show(Setting, false);
}

void MainMenuController::OnQuit() {
  playClickSound();
  show(quitdialog, true);
  show(Menu, false);
  eng::AdService::instance().showInterstitial();
}

void MainMenuController::Dissmissquit() {
  playClickSound();
  Quit = false;
  show(quitdialog, false);
  show(Menu, true);
}

void MainMenuController::QuitApp() {
  playClickSound();
  engine().quit();
}

void MainMenuController::more() {
  playClickSound();
  engine().app.openURL(std::string(kStoreHost) + kDeveloperPage);
}

void MainMenuController::Rate() {
  playClickSound();
  engine().app.openURL(std::string(kStoreHost) + kDetailsPage + engine().app.identifier);
}

void MainMenuController::PlaySingleMode() {
  playClickSound();
  engine().scenes.load(scenes::kStore);
}

void MainMenuController::PlaytwoMode() {
  playClickSound();
  engine().scenes.load(scenes::kStoreMul);
}

void MainMenuController::twoPlayerMode() { show(recordCollection, true); }

void MainMenuController::enterp1name() {
  if (p1input) prefs().setString(keys::kP1, p1input->text());
}

void MainMenuController::enterp2name() {
  if (p2input) prefs().setString(keys::kP2, p2input->text());
}

void MainMenuController::returning() {
  if (p1input) p1input->characterLimit -= 1;
  if (p2input) p2input->characterLimit -= 1;
}

// ---- audio ----

void MainMenuController::SoundVolumeChanged() {
  if (soundBar) prefs().setFloat(keys::kSound, soundBar->value());
  applySound();
}

void MainMenuController::MusicVolumeChanged() {
  if (musicBar) prefs().setFloat(keys::kMusic, musicBar->value());
  setMusicVolume(prefs().getFloat(keys::kMusic));
}

void MainMenuController::SoundOnOFF() {
  ++soundCounter;
  const bool on = soundCounter % 2 == 0;
  showObjectOf(SoundImage, on);
  prefs().setFloat(keys::kSound, on ? 1.0f : 0.0f);
  applySound();
}

void MainMenuController::MusicOnOFF() {
  ++musicCounter;
  const bool on = musicCounter % 2 == 0;
  showObjectOf(MusicImage, on);
  prefs().setFloat(keys::kMusic, on ? 1.0f : 0.0f);
  setMusicVolume(on ? 1.0f : 0.0f);
}

void MainMenuController::applySound() {
  const float level = sound::level(prefs());
  for (size_t i = 0; i < Soundaudio.size() && i < Soun.size(); ++i)
    if (eng::AudioSource* s = Soundaudio[i].get()) s->volume = Soun[i] * level;
}

void MainMenuController::setMusicVolume(float v) {
  if (eng::Object* m = engine().findWithTag(tags::kMusic))
    if (auto* source = m->get<eng::AudioSource>()) source->volume = v;
}

void MainMenuController::playClickSound() { playClick(engine(), click); }
