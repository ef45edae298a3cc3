#include "scripts/frontend/daily_reward_script.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scripts/state/keys.h"

namespace {

constexpr float kDay = 24.0f * 3600.0f * 1000.0f;  // the waiting period, ms
// 2026-12-23 10:00:00 on the local clock, in ticks since 1 January of year 1
// (as the .NET DateTime of that moment counts them).
constexpr uint64_t kMorningTicks = 639336168000000000ULL;
constexpr int64_t kLocalOffset = 3600;  // the device is an hour ahead of UTC

class DailyRewardTest : public eng::EngineTest {
 protected:
  DailyRewardTest() {
    eng::Prefs::setCurrent(&prefs);
    int64_t utc = 0;
    EXPECT_TRUE(eng::clock::parseIso("2026-12-23T09:00:00Z", utc));
    eng::clock::set(utc);
    eng::clock::setLocalOffset(kLocalOffset);
  }
  ~DailyRewardTest() override {
    engine_.reset();
    eng::clock::reset();
    eng::Prefs::setCurrent(nullptr);
  }
  // The button with its label below it, the script on it, the coins beside.
  void open() {
    eng::Object& b = engine().createObject("DailyReward");
    button = &b.add<eng::Button>();
    eng::Object& label = *b.createChild("Text");
    timer = &label.add<eng::Text>();
    reward = &b.add<DailyRewardScript>();
    reward->timToWait = kDay;
    button->bind(*reward, "RewardClick");
    coins = &engine().createObject("Coins");
    coins->setActive(false);
    reward->rewardMoney = coins;
    frames(1);
  }
  std::string label() const { return timer->text; }

  eng::Prefs prefs;
  eng::Button* button = nullptr;
  eng::Text* timer = nullptr;
  DailyRewardScript* reward = nullptr;
  eng::Object* coins = nullptr;
};

TEST_F(DailyRewardTest, TheFirstRunIsReadyAndAClaimRecordsTheLocalTicks) {
  open();
  EXPECT_EQ(label(), "Get\nReward !");
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(reward->RewardBtn.get(), button);
  EXPECT_EQ(reward->rewardTimer.get(), timer);

  button->click();
  EXPECT_EQ(prefs.getString(keys::kLastTimeOpen), std::to_string(kMorningTicks));
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(coins->activeSelf());
}

TEST_F(DailyRewardTest, TheCountdownAcrossTheDayAndClaimableAgainAfter24Hours) {
  open();
  button->click();
  struct Step {
    double since;  // seconds of the clock since the claim
    const char* label;
    bool ready;
  };
  const Step steps[] = {
      {0.0, "24 : 00 : 00", false},
      {1.0, "23 : 59 : 59", false},
      {59 * 60 + 1, "23 : 00 : 59", false},
      {7 * 3600 + 20 * 60 + 51, "16 : 39 : 09", false},
      {86399.0, "0 : 00 : 01", false},
      {86400.0, "0 : 00 : 00", false},  // exactly the period: not yet
      // Milliseconds past the day, as a float sees them near 86.4 million.
      {86400.01, "Get\nReward !", true},
  };
  double at = 0.0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    eng::clock::advance(s.since - at);
    at = s.since;
    frames(1);
    EXPECT_EQ(label(), s.label);
    EXPECT_EQ(button->interactable, s.ready);
  }
  // And claimed again, the period starts over.
  button->click();
  frames(1);
  EXPECT_EQ(label(), "24 : 00 : 00");
  EXPECT_FALSE(button->interactable);
}

// The claim and the payment (into "Currency" and into the cash the menu
// shows) are one commit at the press; the coins then show for 1.4 s.
TEST_F(DailyRewardTest, ThePressClaimsAndPaysCurrencyAndCashInOneCommitThenTheCoinsShowFor1Point4Seconds) {
  prefs.setInt(keys::kCash, 500);
  prefs.setInt(keys::kCurrency, 40);
  open();
  const uint64_t commits = prefs.commits();
  button->click();
  EXPECT_EQ(prefs.commits(), commits + 1);
  EXPECT_EQ(prefs.getInt(keys::kCurrency), 140);
  EXPECT_EQ(prefs.getInt(keys::kCash), 600);
  EXPECT_EQ(prefs.getString(keys::kLastTimeOpen), std::to_string(kMorningTicks));
  frames(80);  // 1.33 s
  EXPECT_TRUE(coins->activeSelf());
  frames(6);  // 1.43 s
  EXPECT_FALSE(coins->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::kCurrency), 140);
  EXPECT_EQ(prefs.getInt(keys::kCash), 600) << "paid once";
  EXPECT_EQ(prefs.commits(), commits + 1) << "the coins going write nothing";
  // Pressing again does nothing: the button is off until the period is over.
  button->click();
  frames(120);
  EXPECT_EQ(prefs.getInt(keys::kCurrency), 140);
  EXPECT_EQ(prefs.getInt(keys::kCash), 600);
}

TEST_F(DailyRewardTest, LeavingWhileTheCoinsShowKeepsTheClaimAndThePayment) {
  open();
  button->click();
  frames(30);
  engine().destroy(reward->object());
  frames(120);
  EXPECT_EQ(prefs.getInt(keys::kCurrency), 100);
  EXPECT_EQ(prefs.getInt(keys::kCash), 100);
  EXPECT_EQ(prefs.getString(keys::kLastTimeOpen), std::to_string(kMorningTicks));
}

TEST_F(DailyRewardTest, TheStoredClaimDecidesTheStateWhenTheScreenOpens) {
  struct Case {
    const char* what;
    std::string stored;
    const char* label;
    bool ready;
  };
  const Case cases[] = {
      {"an hour ago", std::to_string(kMorningTicks - 3600ULL * 10000000ULL), "23 : 00 : 00", false},
      {"a day and a second ago", std::to_string(kMorningTicks - 86401ULL * 10000000ULL), "Get\nReward !", true},
      // The device clock set back before the claim: the unsigned difference
      // is huge, so the reward is ready at once.
      {"a minute in the future", std::to_string(kMorningTicks + 60ULL * 10000000ULL), "Get\nReward !", true},
      {"letters", "soon", "Get\nReward !", true},
      {"digits then letters", "63933616800x", "Get\nReward !", true},
      {"negative", "-5", "Get\nReward !", true},
      {"empty", "", "Get\nReward !", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.setString(keys::kLastTimeOpen, c.stored);
    open();
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(button->interactable, c.ready);
    engine().destroy(reward->object());
    engine().destroy(*coins);
    frames(1);
  }
}

TEST_F(DailyRewardTest, HoursAreNotPaddedAndNeverBecomeDays) {
  struct Case {
    float seconds;
    const char* label;
  };
  const Case cases[] = {
      {5 * 3600 + 3 * 60 + 9, "5 : 03 : 09"},
      {25 * 3600, "25 : 00 : 00"},
      {59.9f, "0 : 00 : 59"},
      {100 * 3600 + 61, "100 : 01 : 01"},
      {86399.98f, "23 : 59 : 59"},
      // Periods far longer than a phone lives still count in hours.
      {3.6e9f, "1000000 : 00 : 00"},
      {3600.0f * 8589934592.0f, "8589934592 : 00 : 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyRewardScript::countdown(c.seconds), c.label);
  // A 25-hour period shows its length at the start.
  prefs.setString(keys::kLastTimeOpen, std::to_string(kMorningTicks));
  open();
  reward->timToWait = 25.0f * 3600.0f * 1000.0f;
  frames(1);
  EXPECT_EQ(label(), "25 : 00 : 00");
}

}  // namespace
