#pragma once
// The daily reward button: claimable once per waiting period. While the
// period runs the button is off and its label counts down the hours,
// minutes and seconds left ("23 : 59 : 59"); once it is over the label reads
// "Get\nReward !" and the button can be pressed. A press records the time,
// and pays at once, in one commit: 100 to "Currency" and 100 to the "cash"
// the menu shows (whose label counts up to it), then shows the coin effect
// for 1.4 s.
//
// Times are ticks of 100 ns since midnight at the start of 1 January of year
// 1 on the local clock (eng::clock), kept under "LastTimeOpen" as decimal text.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class DailyRewardScript : public eng::Behaviour {
  ENG_BEHAVIOUR(DailyRewardScript)

 public:
  static constexpr const char* kReadyText = "Get\nReward !";
  static constexpr float kCoinTime = 1.4f;  // claim to the payment (diableCoins)
  static constexpr int kReward = 100;       // added to "Currency" and to "cash" per claim
  static constexpr uint64_t kTicksPerMillisecond = 10000;
  // Ticks from 1 January of year 1 to 1 January 1970.
  static constexpr uint64_t kTicksAt1970 = 621355968000000000ULL;

  eng::Ref<eng::Button> RewardBtn;

 private:
  uint64_t lastTimeOpen = 0;

 public:
  eng::Ref<eng::Text> rewardTimer;
  float timToWait = 0.0f;  // milliseconds
  eng::Ref<eng::Object> rewardMoney;

  // The local clock now, in ticks.
  static uint64_t nowTicks();
  // "LastTimeOpen" as a number: plain decimal digits, else 0.
  static uint64_t parseTicks(const std::string& text);
  // The countdown label for a remaining time in seconds.
  static std::string countdown(float seconds);

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  void RewardClick();
  bool isRewardReady();
  void diableCoins();

 private:
  float remainingSeconds() const;
};
