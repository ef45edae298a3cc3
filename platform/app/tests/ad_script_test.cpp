// The script's handle on adverts: request counts and the rewarded outcome.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/ad_script.h"
#include "platform/ads/ad_service.h"
#include "platform/app/script.h"
#include "platform/core/describe.h"
#include "platform/core/testing.h"

namespace {
// A garage in miniature: a rewarded video pays, a refused one is counted.
struct Shop : eng::Behaviour {
  ENG_BEHAVIOUR(Shop)
  int paid = 0, refused = 0;
  void describe(eng::Describer& d) override {
    d.field("paid", paid);
    d.field("refused", refused);
    d.op("watch", &Shop::watch);
    d.op("leave", &Shop::leave);
  }
  // The callback gets whether the video was watched to the end, and the conditional picks which
  // counter to increment. It captures this, so the Shop must still exist when the outcome arrives;
  // the scripts give it a frame before they check.
  void watch() {
    eng::AdService::instance().showRewardedVideo([this](bool watched) { ++(watched ? paid : refused); });
  }
  void leave() { eng::AdService::instance().showInterstitial(); }
};
}  // namespace

namespace eng {
namespace {

class AdScriptTest : public EngineTest {
 protected:
  std::ostringstream out, err;
  void SetUp() override {
    registerAdScript();
    engine().scenes.add(1, "store", [](Engine& e) { e.createObject("Shop").add<Shop>(); });
    engine().loadNow(1);
  }
  // Both streams keep growing across runs, so a test that runs several scripts must clear err
  // itself.
  int run(const std::string& text) { return runScript(engine(), text, "ads.script", out, err, 1.0f / 60); }
};

// Requests are counted whatever their outcome: one watch by default, two under close and one under
// complete make ads.rewarded 4, while paid is 2 and refused 2. The chosen outcome stays in force
// until the next ads rewarded line.
TEST_F(AdScriptTest, CountsRequestsAndChoosesTheRewardedOutcome) {
  int rc = run(R"(expect ads.interstitials == 0
expect ads.rewarded == 0
call Shop.leave
call Shop.watch
frames 1
expect ads.interstitials == 1
expect ads.rewarded == 1
expect Shop.paid == 1
ads rewarded close
call Shop.watch
frames 1
call Shop.watch
frames 1
expect Shop.paid == 1
expect Shop.refused == 2
ads rewarded complete
call Shop.watch
frames 1
expect Shop.paid == 2
expect ads.rewarded == 4
)");
  EXPECT_EQ(rc, 0) << err.str();
}

// Status 2 marks a malformed command. A well-formed ads close with no card to act on gives 1.
TEST_F(AdScriptTest, BadCommandsFailWithAMessage) {
  struct Case {
    const char* line;
    int exitCode;
    const char* message;
  } cases[] = {
      {"ads rewarded maybe", 2, "usage: ads rewarded complete|close"},
      {"ads", 2, "usage"},
      {"ads close", 1, "no advert card is on screen"},
  };
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(run(c.line), c.exitCode) << c.line;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << ": " << err.str();
  }
}

TEST_F(AdScriptTest, ClosesTheCardOnScreen) {
  AdService::instance().setShowsCards(true);
  int rc = run(R"(call Shop.watch
seconds 1
ads close
frames 1
expect Shop.refused == 1
call Shop.leave
ads close
)");
  EXPECT_EQ(rc, 1) << "an interstitial cannot be closed at once";
  EXPECT_NE(err.str().find("ads.script:7: ads close: the card cannot be closed yet"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace eng
