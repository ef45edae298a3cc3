#pragma once
// The main menu: the privacy notice accepted once, the main panel with the
// player's cash, the settings (sound and music sliders, an on/off toggle for
// each), the quit dialog, the mode choice with the two players' names, the
// app store links, and the way into the garage of the chosen mode. It also
// writes the first-run names and audio levels and makes the persistent music
// object when there is none.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scripts/ui/cash_count.h"

class DailyRewardScript;

namespace eng {
class AudioSource;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace eng

class MainMenuController : public eng::Behaviour {
  ENG_BEHAVIOUR(MainMenuController)

 public:
  static constexpr float kLimitGrace = 0.2f;  // creation to `returning`, which lowers the name limits again
  static constexpr const char* kStoreHost = "https://play.google.com";
  static constexpr const char* kDeveloperPage = "/store/apps/developer?id=Tolvank+Games";
  static constexpr const char* kDetailsPage = "/store/apps/details?id=";

  // Fields in the game's declaration order.
  eng::AudioClipPtr click;
  eng::Ref<eng::Object> quitdialog;
  eng::Ref<eng::Object> Setting;
  eng::Ref<eng::Object> Menu;
  eng::Ref<eng::Object> Privacy;

 private:
  bool Quit = false;  // the back key's quit dialog toggle

 public:
  eng::Ref<eng::Slider> soundBar;
  eng::Ref<eng::Slider> musicBar;
  std::vector<eng::Ref<eng::AudioSource>> Soundaudio;  // the menu's sound-effect sources
  std::vector<float> Soun;                             // their scene volumes, filled at creation
  eng::Template music;                                 // the persistent music object
  eng::Ref<eng::Object> modeSelection;
  eng::Ref<eng::Object> recordCollection;
  eng::Ref<eng::Text> cash;  // counts up (or down) to the stored cash when it changes
  eng::Ref<eng::InputField> p1input;
  eng::Ref<eng::InputField> p2input;

 private:
  int musicCounter = 0;

 public:
  eng::Ref<eng::Image> MusicImage;

 private:
  int soundCounter = 0;

 public:
  eng::Ref<eng::Image> SoundImage;

  void describe(eng::Describer& d) override;
  void created() override;
  void start() override;
  void update() override;

  // Bound to controls.
  void OnAccept();
  void play();
  void settings();
  void back();
  void OnQuit();
  void Dissmissquit();
  void QuitApp();
  void more();
  void Rate();
  void PlaySingleMode();
  void PlaytwoMode();
  void twoPlayerMode();
  void enterp1name();
  void enterp2name();
  void SoundVolumeChanged();
  void MusicVolumeChanged();
  void SoundOnOFF();
  void MusicOnOFF();

 private:
  void returning();  // the timed call of creation
  void applySound();
  void setMusicVolume(float v);
  void playClickSound();

  CashCount cashCount_;
  eng::Ref<DailyRewardScript> reward_;  // the menu's daily reward, whose payment the label counts up to
  bool coinsShown_ = false;
};
