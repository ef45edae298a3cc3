// The advertising service in the frame loop: one card at a time, input held
// back while it is up, real time even when the race is frozen, and answers
// that arrive at the start of the next frame.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/clock.h"
#include "platform/core/describe.h"
#include "platform/core/routine.h"
#include "platform/core/testing.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class AdServiceTest : public EngineTest {
 protected:
  void SetUp() override { frames(1); }
  AdService& ads() { return AdService::instance(); }
  // Frames covering s seconds of real time.
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
  // A rewarded request whose answer lands in `answers`.
  void askRewarded() {
    ads().showRewardedVideo([this](bool watched) { answers.push_back(watched); });
  }
  std::vector<bool> answers;
};

TEST_F(AdServiceTest, EachEngineHasItsOwnService) {
  AdService* made = &ads();
  EXPECT_EQ(made, engine().findSubsystem<AdService>());
  EXPECT_EQ(ads().interstitialRequests(), 0);
  EXPECT_FALSE(ads().showsCards());
}

TEST_F(AdServiceTest, InterstitialBlocksInputAndClosesOnlyAfterTwoRealSeconds) {
  ads().setShowsCards(true);
  engine().time.setTimeScale(0.0f);  // the results freeze the race; the card's clock goes on
  ads().showInterstitial();
  EXPECT_TRUE(ads().showing());
  EXPECT_TRUE(ads().blocksInput());
  ASSERT_TRUE(ads().view());
  EXPECT_EQ(ads().view()->kind, AdKind::Interstitial);
  EXPECT_FALSE(ads().view()->closeEnabled);

  seconds(1.9f);
  EXPECT_FALSE(ads().view()->closeEnabled);
  EXPECT_TRUE(ads().blocksInput());
  seconds(0.2f);
  ASSERT_TRUE(ads().view());
  EXPECT_TRUE(ads().view()->closeEnabled);
  EXPECT_TRUE(ads().requestClose());
  EXPECT_FALSE(ads().showing());
  EXPECT_FALSE(ads().blocksInput());
  EXPECT_FALSE(ads().view());
  EXPECT_EQ(ads().interstitialRequests(), 1);
}

// The game under a card stands still, as an app does under a real network's
// interstitial: a race must not run on, unseen, behind it. It carries on from
// where it stood once the card is closed.
class Runner : public Behaviour {
  ENG_BEHAVIOUR(Runner)
 public:
  int updates = 0, fixedSteps = 0, ticks = 0, routineSteps = 0;
  void describe(Describer& d) override { d.op("tick", &Runner::tick); }
  void update() override { ++updates; }
  void fixedStep() override { ++fixedSteps; }
  void tick() { ++ticks; }
};

TEST_F(AdServiceTest, ACardOnScreenHoldsTheGameWhereItStands) {
  struct Case {
    const char* what;
    bool window;  // a window draws cards; a headless run only counts them
    bool held;
  };
  for (Case c : {Case{"window", true, true}, Case{"headless", false, false}}) {
    SCOPED_TRACE(c.what);
    ads().setShowsCards(c.window);
    Runner& r = engine().createObject(std::string("Runner ") + c.what).add<Runner>();
    frames(1);
    r.invoke("tick", 1.0f);
    r.startRoutine([](int* n) -> Routine {
      co_await waitSeconds(0.5f);
      ++*n;
    }(&r.routineSteps));
    const float gameTime = engine().time.time();
    const long frame = engine().time.frameCount();
    const float real = engine().time.realtimeSinceStartup();
    const int updates = r.updates, fixed = r.fixedSteps;

    ads().showInterstitial();
    seconds(3.0f);
    EXPECT_EQ(engine().time.frameCount(), frame + 180) << "frames go on: the card is drawn";
    EXPECT_NEAR(engine().time.realtimeSinceStartup(), real + 3.0f, 1e-3f);
    if (c.held) {
      EXPECT_EQ(engine().time.time(), gameTime);
      EXPECT_EQ(r.updates, updates);
      EXPECT_EQ(r.fixedSteps, fixed);
      EXPECT_EQ(r.ticks, 0) << "a timed call due under the card waits";
      EXPECT_EQ(r.routineSteps, 0);
      ASSERT_TRUE(ads().requestClose());
      seconds(0.6f);
      EXPECT_NEAR(engine().time.time(), gameTime + 0.6f, 1e-3f) << "game time goes on from where it stood";
      EXPECT_EQ(r.routineSteps, 1);
      EXPECT_EQ(r.ticks, 0);
      seconds(0.5f);
      EXPECT_EQ(r.ticks, 1);
    } else {
      EXPECT_FALSE(ads().showing());
      EXPECT_NEAR(engine().time.time(), gameTime + 3.0f, 1e-3f);
      EXPECT_EQ(r.ticks, 1);
      EXPECT_EQ(r.routineSteps, 1);
      EXPECT_GT(r.fixedSteps, fixed + 100);
    }
    clock::advance(120.0);  // past the interstitials' gap for the next case
  }
}

// Every pause asks for a card; the house provider shows one at most every
// 90 s of real time, and counts every request.
TEST_F(AdServiceTest, InterstitialCardsShowAtMostOnceEveryNinetySecondsAllCounted) {
  ads().setShowsCards(true);
  clock::set(1'000'000'000'000'000);
  auto showAndClose = [&] {
    ads().showInterstitial();
    const bool shown = ads().showing();
    if (shown) {
      seconds(2.1f);
      EXPECT_TRUE(ads().requestClose());
    }
    return shown;
  };
  struct Step {
    double advance;  // seconds the wall clock moves before the request
    bool shows;
  };
  // The card's own 2 s do not count: only the wall clock does.
  const Step steps[] = {{0, true}, {0, false}, {60, false}, {29.9, false}, {0.1, true},
                        {89.99, false}, {0.01, true}, {-3600, true}, {1, false}};
  int shown = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("request " + std::to_string(i + 1));
    clock::advance(steps[i].advance);
    EXPECT_EQ(showAndClose(), steps[i].shows);
    shown += steps[i].shows;
  }
  EXPECT_EQ(ads().interstitialRequests(), static_cast<int>(std::size(steps)));
  EXPECT_EQ(ads().cappedRequests(), static_cast<int>(std::size(steps)) - shown);
  // The rewarded video is the player's own choice: never capped.
  askRewarded();
  EXPECT_TRUE(ads().showing());
}

TEST_F(AdServiceTest, RewardedAnswersAtTheStartOfTheFrameAfterItEnds) {
  struct Case {
    const char* what;
    float closeAfter;  // < 0: watched to the end
    bool expectWatched;
  } cases[] = {{"watched to the end", -1.0f, true}, {"closed after 1 s", 1.0f, false}, {"closed at once", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    ads().setShowsCards(true);
    askRewarded();
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_TRUE(ads().blocksInput());
    if (c.closeAfter >= 0) {
      seconds(c.closeAfter);
      EXPECT_TRUE(ads().requestClose());
    } else {
      float start = engine().time.realtimeSinceStartup();
      seconds(AdCard::kRewardedSeconds - 0.1f);
      EXPECT_TRUE(ads().showing()) << "the video is still running";
      EXPECT_TRUE(answers.empty());
      for (int i = 0; i < 20 && ads().showing(); ++i) frames(1);
      EXPECT_NEAR(engine().time.realtimeSinceStartup() - start, AdCard::kRewardedSeconds, kDt);
    }
    EXPECT_FALSE(ads().showing());
    EXPECT_TRUE(answers.empty()) << "the answer waits for the next frame";
    frames(1);
    EXPECT_EQ(answers, std::vector<bool>{c.expectWatched});
    frames(10);
    EXPECT_EQ(answers.size(), 1u) << "one answer per video";
  }
}

TEST_F(AdServiceTest, ARequestWhileACardIsUpIsDropped) {
  ads().setShowsCards(true);
  ads().showInterstitial();
  seconds(1.0f);
  ads().showInterstitial();
  askRewarded();
  EXPECT_EQ(ads().droppedRequests(), 2);
  EXPECT_EQ(ads().interstitialRequests(), 2);
  EXPECT_EQ(ads().rewardedRequests(), 1);
  EXPECT_EQ(ads().view()->kind, AdKind::Interstitial);
  frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "a dropped video is not watched";
  // The card on screen is still the first one: its 2 s are up a second later.
  seconds(1.0f);
  EXPECT_TRUE(ads().requestClose());
  EXPECT_FALSE(ads().showing());
}

TEST_F(AdServiceTest, WithoutAWindowNothingShowsAndTheScriptDecides) {
  ads().showInterstitial();
  EXPECT_FALSE(ads().showing());
  EXPECT_FALSE(ads().blocksInput());
  EXPECT_EQ(ads().interstitialRequests(), 1);

  askRewarded();
  askRewarded();  // the first is still in flight
  EXPECT_FALSE(ads().blocksInput());
  EXPECT_TRUE(answers.empty());
  frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(ads().droppedRequests(), 1);

  answers.clear();
  ads().setRewardedCompletes(false);
  askRewarded();
  frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(ads().rewardedRequests(), 3);
}

TEST_F(AdServiceTest, AnAnswerForAnUnloadedSceneIsDropped) {
  engine().scenes.add(0, "store", [](Engine&) {});
  engine().scenes.add(1, "levels", [](Engine&) {});
  engine().loadNow(0);
  askRewarded();
  engine().loadNow(1);
  frames(2);
  EXPECT_TRUE(answers.empty());

  // An interstitial card stays up over the next scene (the level select
  // shows one while it loads the level).
  ads().setShowsCards(true);
  ads().showInterstitial();
  engine().scenes.load("store");
  frames(2);
  EXPECT_EQ(engine().scenes.activeName(), "store");
  EXPECT_TRUE(ads().showing());
}

}  // namespace
}  // namespace eng
