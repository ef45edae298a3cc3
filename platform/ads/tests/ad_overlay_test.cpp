// The advert card on screen, headless: it comes and goes with the service's
// card, its close control does what the card allows, and while it is up
// nothing of the game beneath gets a press, a key or the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/core/clock.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFinger = 1;

// A behaviour of the game that reads the input itself, as the race manager
// reads the back key and the touch dispatcher reads touches.
struct InputReader : Behaviour {
  ENG_BEHAVIOUR(InputReader)
  void update() override {
    const Input& in = Input::of(engine());
    backs += in.backPressed() ? 1 : 0;
    spaces += in.keyDown(Key::Space) ? 1 : 0;
    touches += in.touchCount();
  }
  int backs = 0, spaces = 0, touches = 0;
};

class AdOverlayTest : public EngineTest {
 protected:
  AdOverlayTest() {
    engine().app.screenWidth = 1280;
    engine().app.screenHeight = 720;
    installAdOverlay(engine());
    // The game's screen: a control at the centre (under the card) and one in
    // a corner (under the backdrop only), each with a key.
    Object& game = ui::canvas(engine(), "Game");
    middle = &ui::button(game, "Middle", ui::Center, {0, 0}, {300, 150}, "M");
    middle->key = Key::M;
    middle->onClick.add([this] { ++middleClicks; });
    corner = &ui::button(game, "Corner", ui::TopLeft, {20, -20}, {200, 120}, "C");
    corner->key = Key::C;
    corner->onClick.add([this] { ++cornerClicks; });
    reader = &engine().createObject("Reader").add<InputReader>();
    frame();
  }
  AdService& ads() { return AdService::instance(); }
  AdOverlay& overlay() { return engine().subsystem<AdOverlay>(); }
  Input& input() { return Input::of(engine()); }
  void frame() { engine().frame(kDt); }
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
  void showRewarded() {
    ads().showRewardedVideo([this](bool watched) { answers.push_back(watched); });
  }
  Object& part(const std::string& path) {
    Object* o = overlay().object() ? overlay().object()->find(path) : nullptr;
    EXPECT_TRUE(o) << "no " << path << " on the card";
    return *o;
  }
  Button& closeControl() { return *part("Card/Close").get<Button>(); }
  std::string closeLabel() { return closeControl().object().getInChildren<Text>()->text; }
  glm::vec2 centre(const Object& o) { return Ui::of(engine()).rectOf(o)->screenCenter(); }
  // Down in one frame, up in the next, through the same path as a finger.
  void tap(glm::vec2 topLeft) {
    input().touchEvent(kFinger, TouchPhase::Began, input().fromTopLeft(topLeft));
    frame();
    input().touchEvent(kFinger, TouchPhase::Ended, input().fromTopLeft(topLeft));
    frame();
  }
  void press(Key k) {
    input().keyEvent(k, true);
    frame();
    input().keyEvent(k, false);
    frame();
  }

  Button* middle = nullptr;
  Button* corner = nullptr;
  int middleClicks = 0, cornerClicks = 0;
  InputReader* reader = nullptr;
  std::vector<bool> answers;
};

TEST_F(AdOverlayTest, CardShowsWhatTheServicesCardSaysAndGoesWithIt) {
  struct Case {
    AdKind kind;
    bool progress;
    const char* countdownAfter2s;  // "" when the card has no countdown
    const char* closeAfter2s;
  } cases[] = {
      {AdKind::Interstitial, false, "", "Close [Esc]"},
      {AdKind::Rewarded, true, "Reward in 3", "Skip, no reward [Esc]"},
  };
  EXPECT_EQ(overlay().object(), nullptr) << "made on first need only";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind == AdKind::Rewarded ? "rewarded" : "interstitial");
    if (c.kind == AdKind::Rewarded) showRewarded();
    else ads().showInterstitial();
    frame();
    ASSERT_TRUE(overlay().object());
    EXPECT_TRUE(overlay().object()->activeSelf());
    EXPECT_TRUE(input().blocked());
    EXPECT_EQ(overlay().object()->get<Canvas>()->sortingOrder, AdOverlay::kSortingOrder);
    EXPECT_EQ(part("Card/Title").get<Text>()->text, ads().view()->title);
    EXPECT_EQ(part("Card/Body").get<Text>()->text, ads().view()->body);
    // Over the whole screen: the card's own objects are hit, not the game's.
    for (glm::vec2 p : {glm::vec2(640, 360), glm::vec2(5, 5), glm::vec2(1275, 715)}) {
      Object* hit = Ui::of(engine()).raycast(p).object;
      EXPECT_TRUE(hit && &hit->root() == overlay().object()) << p.x << ", " << p.y;
    }

    seconds(2.05f);
    EXPECT_EQ(part("Card/Countdown").activeSelf(), *c.countdownAfter2s != '\0');
    if (*c.countdownAfter2s) {
      EXPECT_EQ(part("Card/Countdown").get<Text>()->text, c.countdownAfter2s);
    }
    EXPECT_EQ(part("Card/Progress").activeSelf(), c.progress);
    if (c.progress) {
      EXPECT_NEAR(part("Card/Progress/Fill").get<Image>()->fillAmount, 2.05f / AdCard::kRewardedSeconds, 0.02f);
    }
    EXPECT_EQ(closeLabel(), c.closeAfter2s);

    ASSERT_TRUE(ads().requestClose());
    frame();
    EXPECT_FALSE(overlay().object()->activeSelf());
    EXPECT_FALSE(input().blocked());
  }
}

// A tap on "Close in N" is not lost: the card goes the moment its lock ends.
TEST_F(AdOverlayTest, CloseTappedDuringTheLockClosesTheCardWhenItMay) {
  ads().showInterstitial();
  frame();
  EXPECT_EQ(closeLabel(), "Close in 2");
  tap(centre(closeControl().object()));
  EXPECT_TRUE(ads().showing()) << "an interstitial is locked for its first 2 s";
  seconds(1.9f);
  EXPECT_TRUE(ads().showing());
  seconds(0.2f);
  EXPECT_FALSE(ads().showing());
  frame();
  EXPECT_FALSE(overlay().object()->activeSelf());
  EXPECT_FALSE(input().blocked());
}

TEST_F(AdOverlayTest, CloseControlTappedAfterTheLockClosesAtOnce) {
  ads().showInterstitial();
  frame();
  seconds(2.0f);
  EXPECT_EQ(closeLabel(), "Close [Esc]");
  EXPECT_TRUE(ads().showing()) << "nothing asked it to close";
  tap(centre(closeControl().object()));
  EXPECT_FALSE(ads().showing());
  EXPECT_FALSE(overlay().object()->activeSelf());
}

TEST_F(AdOverlayTest, RewardedCallbackHearsWhetherTheCardRanToItsEnd) {
  struct Case {
    const char* what;
    float skipAfter;  // seconds before a tap on the close control; < 0: no tap
    bool watched;
  } cases[] = {{"skipped with the close control", 1.0f, false}, {"watched to the end", -1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    showRewarded();
    frame();
    if (c.skipAfter >= 0.0f) {
      seconds(c.skipAfter);
      tap(centre(closeControl().object()));
    } else {
      seconds(AdCard::kRewardedSeconds + 0.1f);
    }
    frame();
    EXPECT_EQ(answers, std::vector<bool>{c.watched});
    EXPECT_FALSE(overlay().object()->activeSelf());
  }
}

TEST_F(AdOverlayTest, NothingBeneathGetsPressesOrKeysWhileTheCardIsUp) {
  InputField& name = ui::inputField(*middle->object().parent(), "Name", ui::Bottom, {0, 40}, {400, 80});
  Ui::of(engine()).focus(&name);
  ASSERT_EQ(Ui::of(engine()).focused(), &name);
  ads().showInterstitial();
  frame();
  EXPECT_EQ(Ui::of(engine()).focused(), nullptr) << "the edit ends when the card comes up";
  reader->touches = 0;
  tap(centre(middle->object()));
  tap(centre(corner->object()));
  press(Key::M);
  press(Key::C);
  press(Key::Space);
  input().textEvent("abc");
  frame();
  EXPECT_EQ(middleClicks + cornerClicks, 0);
  EXPECT_EQ(reader->touches, 0);
  EXPECT_EQ(reader->spaces, 0);
  EXPECT_EQ(name.text(), "");

  seconds(2.0f);
  ASSERT_TRUE(ads().requestClose());
  frame();
  tap(centre(middle->object()));
  press(Key::C);
  press(Key::Space);
  EXPECT_EQ(middleClicks, 1);
  EXPECT_EQ(cornerClicks, 1);
  EXPECT_GT(reader->touches, 0);
  EXPECT_EQ(reader->spaces, 1);
}

TEST_F(AdOverlayTest, BackKeyClosesAClosableCardAndNeverReachesTheGame) {
  struct Case {
    const char* what;
    std::function<void(Input&, bool)> back;
  } cases[] = {
      {"escape", [](Input& i, bool d) { i.keyEvent(Key::Escape, d); }},
      {"phone back", [](Input& i, bool d) { i.keyEvent(Key::Back, d); }},
      {"pad B", [](Input& i, bool d) { i.padButtonEvent(0, PadButton::B, d); }},
  };
  clock::set(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock::advance(AdService::kInterstitialGapSeconds);  // each case its own card
    auto pressBack = [&] {
      c.back(input(), true);
      frame();
      c.back(input(), false);
      frame();
    };
    reader->backs = 0;
    ads().showInterstitial();
    frame();
    pressBack();
    EXPECT_TRUE(ads().showing()) << "not closable yet";
    seconds(2.0f);
    EXPECT_FALSE(ads().showing()) << "the press during the lock closed it once it could";
    clock::advance(AdService::kInterstitialGapSeconds);
    ads().showInterstitial();
    frame();
    seconds(2.0f);
    EXPECT_TRUE(ads().showing()) << "a card nobody asked to close stays up";
    pressBack();
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(overlay().object()->activeSelf());
    EXPECT_EQ(reader->backs, 0) << "neither press was the game's";
    pressBack();
    EXPECT_EQ(reader->backs, 1) << "with the card gone the back key is the game's again";
  }
  // A rewarded card may be skipped at once; the back key says "not watched".
  answers.clear();
  showRewarded();
  frame();
  press(Key::Escape);
  frame();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdOverlayTest, CardStaysUpOverTheNextSceneAndIsMadeOnce) {
  engine().scenes.add(0, "next", [](Engine& e) { e.createObject("Thing"); });
  ads().showInterstitial();
  frame();
  Object* card = overlay().object();
  engine().scenes.load("next");
  frames(2);
  ASSERT_TRUE(engine().findPath("Thing"));
  EXPECT_EQ(overlay().object(), card);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_TRUE(input().blocked());
  seconds(2.0f);
  ASSERT_TRUE(ads().requestClose());
  frame();
  ads().showInterstitial();
  frame();
  EXPECT_EQ(overlay().object(), card);
  EXPECT_EQ(engine().allRoots().size(), 2u) << "the scene's Thing and one card";
}

}  // namespace
}  // namespace eng
