#include "platform/ads/ad_service.h"

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace eng {

AdService& AdService::instance() {
  if (Engine::exists()) return Engine::current().subsystem<AdService>();
  static AdService detached;
  return detached;
}

AdService::AdService(Engine& engine) : engine_(&engine) {}

float AdService::now() const { return engine_ ? engine_->time.realtimeSinceStartup() : 0.0f; }

void AdService::showInterstitial() {
  ++interstitials_;
  if (!showsCards_ || card_) {
    if (card_) ++dropped_;
    return;
  }
  const int64_t now = clock::utcMicros();
  // A clock set back behind the last card counts as the gap gone by.
  if (lastInterstitial_ && now >= *lastInterstitial_ &&
      now - *lastInterstitial_ < static_cast<int64_t>(kInterstitialGapSeconds * 1e6)) {
    ++capped_;
    return;
  }
  lastInterstitial_ = now;
  open(AdKind::Interstitial, {});
}

void AdService::showRewardedVideo(std::function<void(bool)> onDone) {
  ++rewarded_;
  if (showsCards_) {
    open(AdKind::Rewarded, std::move(onDone));
    return;
  }
  // No card to watch: one answer in flight stands for the video on screen.
  if (!answers_.empty()) {
    ++dropped_;
    answer(std::move(onDone), false);
    return;
  }
  answer(std::move(onDone), rewardedCompletes_);
}

void AdService::open(AdKind kind, std::function<void(bool)> onDone) {
  if (card_) {
    ++dropped_;
    answer(std::move(onDone), false);
    return;
  }
  card_.emplace(kind);
  onDone_ = std::move(onDone);
  cardClock_ = now();
}

std::optional<AdCardView> AdService::view() const {
  if (!card_) return std::nullopt;
  return card_->view();
}

bool AdService::requestClose() {
  if (!card_ || !card_->requestClose()) return false;
  closeCard(false);
  return true;
}

void AdService::closeCard(bool watched) {
  card_.reset();
  answer(std::move(onDone_), watched);
  onDone_ = {};
}

void AdService::answer(std::function<void(bool)> onDone, bool watched) {
  if (!onDone) return;
  // With no frame loop to wait for, the answer cannot be held back.
  if (!engine_) {
    onDone(watched);
    return;
  }
  answers_.push_back({std::move(onDone), watched});
}

void AdService::readInput() {
  // A callback may ask for another advert; that one answers next frame.
  std::vector<Answer> due;
  due.swap(answers_);
  for (auto& a : due) a.onDone(a.watched);
}

void AdService::endOfFrame() {
  if (!card_) return;
  float t = now();
  card_->advance(t - cardClock_);
  cardClock_ = t;
  if (card_->watched()) closeCard(true);
  else if (card_->closed()) closeCard(false);  // a close asked for during the lock
}

void AdService::sceneUnloading() {
  // The callers were behaviours of the scene that is going: nobody is left to
  // pay a reward to. An interstitial card stays up over the next scene.
  answers_.clear();
  onDone_ = {};
}

}  // namespace eng
