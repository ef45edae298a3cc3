#include "scripts/frontend/daily_reward_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/describe.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"

uint64_t DailyRewardScript::nowTicks() {
  // Local microseconds since 1970, ten ticks each. A clock before year 1
  // cannot happen on a device; it would wrap round like any unsigned count.
  return kTicksAt1970 + static_cast<uint64_t>(eng::clock::localMicros()) * 10ULL;
}

uint64_t DailyRewardScript::parseTicks(const std::string& text) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return 0;
  return v;
}

std::string DailyRewardScript::countdown(float x) {
  // Whole seconds in 64 bits: the same hours, minutes and seconds as taking
  // x - h * 3600 in float (exact within each hour), and a period set in the
  // scene longer than an int's seconds still reads in hours, never wraps.
  constexpr double kMost = 9.0e18;
  const double whole = std::floor(std::clamp(static_cast<double>(x), 0.0, kMost));
  const long long total = static_cast<long long>(whole);
  const long long h = total / 3600;
  const long long r = total - h * 3600;
  const long long m = r / 60;
  const long long s = r - m * 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld : %02lld : %02lld", h, m, s);
  return buf;
}

void DailyRewardScript::describe(eng::Describer& d) {
  d.field("RewardBtn", RewardBtn);
  d.field("lastTimeOpen", eng::FieldRef{[this] { return eng::Value{std::to_string(lastTimeOpen)}; }, {}});
  d.field("rewardTimer", rewardTimer);
  d.field("timToWait", timToWait);
  d.field("rewardMoney", rewardMoney);
  d.op("RewardClick", &DailyRewardScript::RewardClick);
  d.op("diableCoins", &DailyRewardScript::diableCoins);
}

float DailyRewardScript::remainingSeconds() const {
  const uint64_t now = nowTicks();
  // A claim ahead of the clock (the clock was put back, or the store was
  // edited) counts as long past: the reward is never locked for years.
  if (now < lastTimeOpen) return -1.0f;
  const uint64_t elapsed = (now - lastTimeOpen) / kTicksPerMillisecond;
  return (timToWait - static_cast<float>(elapsed)) / 1000.0f;
}

bool DailyRewardScript::isRewardReady() {
  if (remainingSeconds() < 0.0f) {
    if (rewardTimer) rewardTimer->text = kReadyText;
    return true;
  }
  return false;
}

void DailyRewardScript::start() {
  RewardBtn = object().get<eng::Button>();
  lastTimeOpen = parseTicks(eng::Prefs::current().getString(keys::kLastTimeOpen));
  rewardTimer = nullptr;
  for (const auto& child : object().children())
    if (eng::Text* t = child->getInChildren<eng::Text>()) {
      rewardTimer = t;
      break;
    }
  if (!isRewardReady() && RewardBtn) RewardBtn->interactable = false;
}

void DailyRewardScript::update() {
  if (!RewardBtn || RewardBtn->interactable) return;
  if (isRewardReady()) {
    RewardBtn->interactable = true;
    return;
  }
  if (rewardTimer) rewardTimer->text = countdown(remainingSeconds());
}

void DailyRewardScript::RewardClick() {
  lastTimeOpen = nowTicks();
  {
    // The claim and its payment are one commit, at the press: leaving the
    // menu (or the game) while the coins show can lose neither alone.
    eng::Prefs& prefs = eng::Prefs::current();
    eng::Prefs::Group claim(prefs);
    prefs.setString(keys::kLastTimeOpen, std::to_string(lastTimeOpen));
    cash::addCash(prefs, kReward, keys::kCurrency);
    // And into the cash every screen shows and the garage spends: the
    // reward's own balance is shown nowhere and buys nothing.
    cash::addCash(prefs, kReward, keys::kCash);
  }
  if (RewardBtn) RewardBtn->interactable = false;
  if (rewardMoney) rewardMoney->setActive(true);
  invoke("diableCoins", kCoinTime);
}

void DailyRewardScript::diableCoins() {
  if (rewardMoney) rewardMoney->setActive(false);
}
