#include "platform/ads/ad_card.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The house advert: the game's own two-player mode.
constexpr const char* kTitle = "Race a friend: 2 PLAYER mode";
constexpr const char* kBody =
    "Two cars, one screen. Each player taps their own gear-up at the perfect moment; "
    "first car to the end point wins. Choose 2 PLAYER on the main menu.";

// Whole seconds left, as the countdown shows them (4.2 s left reads 5).
int secondsLeft(float total, float elapsed) { return std::max(0, static_cast<int>(std::ceil(total - elapsed))); }

}  // namespace

void AdCard::advance(float realSeconds) {
  if (state_ != State::Open || realSeconds <= 0.0f) return;
  elapsed_ += realSeconds;
  if (kind_ == AdKind::Rewarded && elapsed_ >= kRewardedSeconds) state_ = State::Watched;
  else if (closeRequested_ && closable()) state_ = State::Closed;
}

bool AdCard::closable() const {
  return state_ == State::Open && (kind_ == AdKind::Rewarded || elapsed_ >= kInterstitialLockSeconds);
}

bool AdCard::requestClose() {
  if (state_ == State::Open) closeRequested_ = true;
  if (!closable()) return false;
  state_ = State::Closed;
  return true;
}

AdCardView AdCard::view() const {
  AdCardView v;
  v.kind = kind_;
  v.title = kTitle;
  v.body = kBody;
  v.closeEnabled = closable();
  if (kind_ == AdKind::Rewarded) {
    v.countdown = "Reward in " + std::to_string(secondsLeft(kRewardedSeconds, elapsed_));
    v.progress = std::min(1.0f, elapsed_ / kRewardedSeconds);
    v.closeLabel = "Skip, no reward [Esc]";
  } else {
    v.closeLabel = v.closeEnabled ? "Close [Esc]"
                                  : "Close in " + std::to_string(secondsLeft(kInterstitialLockSeconds, elapsed_));
  }
  return v;
}

}  // namespace eng
