#include "scripts/frontend/main_menu_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scripts/frontend/music_controller.h"
#include "scripts/frontend/sound_controller.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"

namespace {

constexpr int kNameLimit = 10;

class MainMenuTest : public eng::EngineTest {
 protected:
  MainMenuTest() {
    eng::Prefs::setCurrent(&prefs);
    engine().scenes.add(scenes::kMenuIndex, std::string(scenes::kMenu), [this](eng::Engine& e) { build(e); });
    engine().scenes.add(scenes::kStoreIndex, std::string(scenes::kStore), [](eng::Engine& e) { e.createObject("Garage"); });
    engine().scenes.add(scenes::kStoreMulIndex, std::string(scenes::kStoreMul),
                        [](eng::Engine& e) { e.createObject("Garage2"); });
  }
  ~MainMenuTest() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  eng::Object& panel(eng::Engine& e, const char* name, bool on) {
    eng::Object& o = e.createObject(name);
    o.setActive(on);
    return o;
  }

  void build(eng::Engine& e) {
    menu = &e.createObject("MenuController").add<MainMenuController>();
    menu->Privacy = &panel(e, "Privacy", true);
    menu->Menu = &panel(e, "Menu", false);
    menu->Setting = &panel(e, "Setting", false);
    menu->quitdialog = &panel(e, "Quit", false);
    menu->modeSelection = &panel(e, "Mode", false);
    menu->recordCollection = menu->modeSelection->createChild("Names");
    menu->recordCollection->setActive(false);
    menu->cash = &e.createObject("Cash").add<eng::Text>();
    menu->soundBar = &e.createObject("SoundBar").add<eng::Slider>();
    menu->soundBar->bind(*menu, "SoundVolumeChanged");
    menu->musicBar = &e.createObject("MusicBar").add<eng::Slider>();
    menu->musicBar->bind(*menu, "MusicVolumeChanged");
    for (const char* n : {"P1", "P2"}) {
      auto& f = e.createObject(n).add<eng::InputField>();
      f.characterLimit = kNameLimit;
      (std::string(n) == "P1" ? menu->p1input : menu->p2input) = &f;
    }
    menu->p1input->bind(*menu, "enterp1name");
    menu->p2input->bind(*menu, "enterp2name");
    menu->SoundImage = &e.createObject("SoundIcon").add<eng::Image>();
    menu->MusicImage = &e.createObject("MusicIcon").add<eng::Image>();
    for (float base : {0.8f, 0.5f}) {
      auto& s = e.createObject("Effect").add<eng::AudioSource>();
      s.volume = base;
      s.playOnAwake = false;
      menu->Soundaudio.push_back(&s);
    }
    menu->music = [](eng::Object& root) {
      root.name = "Music";
      root.tag = std::string(tags::kMusic);
      auto& s = root.add<eng::AudioSource>();
      s.volume = 0.6f;
      s.loop = true;
      root.add<MusicController>();
    };
  }

  void open() {
    engine().loadNow(scenes::kMenuIndex);
    frames(1);
  }
  void back() {
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
    frames(1);
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, false);
    frames(1);
  }
  float musicVolume() {
    eng::Object* m = engine().findWithTag(tags::kMusic);
    return m ? m->get<eng::AudioSource>()->volume : -1.0f;
  }
  bool on(const eng::Ref<eng::Object>& o) { return o->activeSelf(); }
  template <class T>
  bool iconOn(const eng::Ref<T>& i) {
    return i->object().activeSelf();
  }

  eng::Prefs prefs;
  MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, AFreshStoreGetsTheFirstRunNamesAndLevels) {
  engine().setVolume(0.0f);
  open();
  EXPECT_EQ(prefs.getString(keys::kP1), "plyr1");
  EXPECT_EQ(prefs.getString(keys::kP2), "plyr2");
  EXPECT_EQ(menu->p1input->text(), "plyr1");
  EXPECT_EQ(menu->p2input->text(), "plyr2");
  ASSERT_TRUE(prefs.hasKey(keys::kSound));
  ASSERT_TRUE(prefs.hasKey(keys::kMusic));
  EXPECT_EQ(prefs.getFloat(keys::kSound), 1.0f);
  EXPECT_EQ(prefs.getFloat(keys::kMusic), 1.0f);
  EXPECT_EQ(menu->soundBar->value(), 1.0f);
  EXPECT_EQ(menu->musicBar->value(), 1.0f);
  EXPECT_TRUE(iconOn(menu->SoundImage));
  EXPECT_TRUE(iconOn(menu->MusicImage));
  EXPECT_EQ(engine().volume(), 1.0f);
  EXPECT_EQ(engine().app.sleepTimeout, -1);
  EXPECT_EQ(menu->cash->text, "$ 0");
  EXPECT_TRUE(eng::AdService::instance().initialized());
  EXPECT_TRUE(on(menu->Privacy)) << "the notice shows until accepted";
  // The first press of a toggle turns its channel off.
  menu->SoundOnOFF();
  menu->MusicOnOFF();
  EXPECT_EQ(prefs.getFloat(keys::kSound), 0.0f);
  EXPECT_EQ(prefs.getFloat(keys::kMusic), 0.0f);
  EXPECT_FALSE(iconOn(menu->SoundImage));
  EXPECT_EQ(musicVolume(), 0.0f);
}

TEST_F(MainMenuTest, OneStoredNameKeepsTheOtherEmpty) {
  prefs.setString(keys::kP1, "Ann");
  open();
  EXPECT_FALSE(prefs.hasKey(keys::kP2));
  EXPECT_EQ(menu->p1input->text(), "Ann");
  EXPECT_EQ(menu->p2input->text(), "");
}

TEST_F(MainMenuTest, TypedNamesAreStoredEmptyOnesToo) {
  open();
  menu->p1input->setText("Zed");
  menu->enterp1name();
  menu->p2input->setText("");
  menu->enterp2name();
  EXPECT_EQ(prefs.getString(keys::kP1), "Zed");
  EXPECT_TRUE(prefs.hasKey(keys::kP2));
  EXPECT_EQ(prefs.getString(keys::kP2), "");
}

TEST_F(MainMenuTest, ANameAtTheLimitSurvivesTheFieldAndTheLimitComesBack) {
  prefs.setString(keys::kP1, "ABCDEFGHIJK");  // one over the field's limit
  prefs.setString(keys::kP2, "B");
  open();
  EXPECT_EQ(menu->p1input->text(), "ABCDEFGHIJK");
  EXPECT_EQ(menu->p1input->characterLimit, kNameLimit + 1);
  frames(14);  // past 0.2 s
  EXPECT_EQ(menu->p1input->characterLimit, kNameLimit);
  EXPECT_EQ(menu->p2input->characterLimit, kNameLimit);
}

TEST_F(MainMenuTest, TheTogglesFlipFromTheStoredLevelAndNeverMoveTheSliders) {
  struct Case {
    float stored;
    bool iconAtStart;  // the scene shows it; a level between 0 and 1 leaves it
    float firstPress, secondPress;
  };
  const Case cases[] = {{0.0f, false, 1.0f, 0.0f}, {1.0f, true, 0.0f, 1.0f}, {0.4f, true, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.setFloat(keys::kSound, c.stored);
    prefs.setFloat(keys::kMusic, c.stored);
    open();
    EXPECT_EQ(iconOn(menu->SoundImage), c.iconAtStart);
    EXPECT_EQ(iconOn(menu->MusicImage), c.iconAtStart);
    EXPECT_FLOAT_EQ(musicVolume(), c.stored);
    for (float want : {c.firstPress, c.secondPress}) {
      menu->SoundOnOFF();
      menu->MusicOnOFF();
      EXPECT_EQ(prefs.getFloat(keys::kSound), want);
      EXPECT_EQ(prefs.getFloat(keys::kMusic), want);
      EXPECT_EQ(iconOn(menu->SoundImage), want == 1.0f);
      EXPECT_EQ(musicVolume(), want);
      EXPECT_FLOAT_EQ(menu->soundBar->value(), c.stored) << "the slider stays";
      EXPECT_FLOAT_EQ(menu->musicBar->value(), c.stored);
    }
  }
}

TEST_F(MainMenuTest, TheSoundLevelScalesEachEffectSourceFromItsOwnVolume) {
  prefs.setFloat(keys::kSound, 0.5f);
  open();
  ASSERT_EQ(menu->Soun.size(), 2u);
  EXPECT_FLOAT_EQ(menu->Soun[0], 0.8f);
  EXPECT_FLOAT_EQ(menu->Soundaudio[0]->volume, 0.4f);
  EXPECT_FLOAT_EQ(menu->Soundaudio[1]->volume, 0.25f);
  // The script reads both lists by index.
  auto soun = eng::findField(*menu, "Soun[1]");
  ASSERT_TRUE(soun);
  EXPECT_FLOAT_EQ(std::get<float>(soun->get()), 0.5f);
  auto source = eng::findField(*menu, "Soundaudio[0]");
  ASSERT_TRUE(source);
  EXPECT_EQ(std::get<eng::ObjectValue>(source->get()).object.lock().get(), &menu->Soundaudio[0]->object());
  menu->soundBar->setValue(0.0f);  // a slider at 0 leaves the icon
  EXPECT_EQ(prefs.getFloat(keys::kSound), 0.0f);
  EXPECT_EQ(menu->Soundaudio[0]->volume, 0.0f);
  EXPECT_TRUE(iconOn(menu->SoundImage));
  menu->soundBar->setValue(1.0f);
  EXPECT_FLOAT_EQ(menu->Soundaudio[1]->volume, 0.5f);
  menu->musicBar->setValue(0.3f);
  EXPECT_FLOAT_EQ(prefs.getFloat(keys::kMusic), 0.3f);
  EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
}

TEST_F(MainMenuTest, OneMusicObjectScaledByTheStoredLevelKeptAcrossLoads) {
  prefs.setFloat(keys::kMusic, 0.5f);
  open();
  eng::Object* music = engine().findWithTag(tags::kMusic);
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
  menu->PlaySingleMode();
  frames(2);
  EXPECT_EQ(engine().scenes.activeName(), "store");
  EXPECT_EQ(engine().findWithTag(tags::kMusic), music) << "it survives the load";
  open();
  EXPECT_EQ(engine().findAllWithTag(tags::kMusic).size(), 1u) << "coming back makes no second one";
}

TEST_F(MainMenuTest, MusicAndSoundControllersApplyTheStoredLevels) {
  prefs.setFloat(keys::kMusic, 0.5f);
  prefs.setFloat(keys::kSound, 0.25f);
  eng::Object& a = engine().createObject("A");
  a.setActive(false);
  a.add<eng::AudioSource>().volume = 0.8f;
  a.add<MusicController>();
  eng::Object& b = engine().createObject("B");
  b.setActive(false);
  b.add<eng::AudioSource>().volume = 0.8f;
  b.add<SoundController>();
  a.setActive(true);
  b.setActive(true);
  EXPECT_FLOAT_EQ(a.get<eng::AudioSource>()->volume, 0.4f) << "scaled";
  EXPECT_FLOAT_EQ(b.get<eng::AudioSource>()->volume, 0.25f) << "set, not scaled";
}

TEST_F(MainMenuTest, TheBackKeyWalksBackThroughThePanels) {
  prefs.setInt(keys::kPP, 1);
  open();
  EXPECT_FALSE(on(menu->Privacy));
  EXPECT_TRUE(on(menu->Menu));
  menu->settings();
  back();
  EXPECT_FALSE(on(menu->Setting));
  EXPECT_TRUE(on(menu->Menu));

  menu->play();
  menu->twoPlayerMode();
  EXPECT_TRUE(on(menu->recordCollection));
  back();
  EXPECT_FALSE(on(menu->modeSelection));
  EXPECT_FALSE(on(menu->recordCollection));

  back();
  EXPECT_TRUE(on(menu->quitdialog));
  back();
  EXPECT_FALSE(on(menu->quitdialog));
  EXPECT_EQ(eng::AdService::instance().interstitialRequests(), 0) << "the back key shows no advert";
}

TEST_F(MainMenuTest, TheQuitButtonLeavesTheBackKeysToggleWhereItWas) {
  prefs.setInt(keys::kPP, 1);
  open();
  menu->OnQuit();
  EXPECT_EQ(eng::AdService::instance().interstitialRequests(), 1);
  EXPECT_TRUE(on(menu->quitdialog));
  back();  // Quit false -> true: the dialog shows again
  EXPECT_TRUE(on(menu->quitdialog));
  back();
  EXPECT_FALSE(on(menu->quitdialog));
  menu->OnQuit();
  menu->Dissmissquit();
  EXPECT_FALSE(on(menu->quitdialog));
  back();
  EXPECT_TRUE(on(menu->quitdialog)) << "dismissing put the toggle back to false";
}

TEST_F(MainMenuTest, BeforeTheNoticeIsAcceptedTheBackKeyTogglesTheQuitDialog) {
  open();
  back();
  EXPECT_TRUE(on(menu->quitdialog));
  menu->OnAccept();
  EXPECT_EQ(prefs.getInt(keys::kPP), 1);
  EXPECT_FALSE(on(menu->Privacy));
}

TEST_F(MainMenuTest, OnceAcceptedTheMenuPanelComesBackEveryFrame) {
  prefs.setInt(keys::kPP, 1);
  open();
  menu->settings();
  EXPECT_FALSE(on(menu->Menu));
  frames(1);
  EXPECT_TRUE(on(menu->Menu)) << "under the settings panel";
  EXPECT_TRUE(on(menu->Setting));
}

TEST_F(MainMenuTest, CashLinksAndModes) {
  prefs.setInt(keys::kCash, 123456);
  open();
  EXPECT_EQ(menu->cash->text, "$ 123456");
  menu->more();
  menu->Rate();
  ASSERT_EQ(engine().app.openedUrls.size(), 2u);
  EXPECT_EQ(engine().app.openedUrls[0], "https://play.google.com/store/apps/developer?id=Tolvank+Games");
  EXPECT_EQ(engine().app.openedUrls[1], "https://play.google.com/store/apps/details?id=" + engine().app.identifier);
  menu->PlaytwoMode();
  frames(2);
  EXPECT_EQ(engine().scenes.activeName(), "storemul");
  open();
  menu->QuitApp();
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
