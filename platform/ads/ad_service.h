#pragma once
// The advertising service: the game calls initialize(), showInterstitial()
// and showRewardedVideo(callback); the rest is for the window, the input
// layer and the automation script.
//
// The desktop has no ad network, so a house provider shows the game's own
// card (ad_card.h). At most one card is up at a time; a request while one is
// up is dropped (a dropped rewarded video answers "not watched").
//
// The house provider fills an interstitial at most once every 90 s of real
// time (the wall clock, core/clock.h), as a real network has no fill that
// often either; the requests in between are counted and show nothing. The
// rewarded video, which the player asks for, always shows.
//
// A card on screen stops the game under it, as a real interstitial takes the
// screen and the app stops behind it: holdsGame() tells the frame loop to
// leave game time, timed calls, routines and the scene's steps where they are
// (and the audio to pause) until the card closes.
//
// A run without a window (headless, tests) shows nothing: it counts the
// requests, and a rewarded video answers with the outcome the script chose
// (watched, unless `ads rewarded close`).
//
// Answers always come at the start of the next frame, from the frame loop,
// never from inside the call that asked: the game sees the same order in a
// window and headless.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ads/ad_card.h"
#include "platform/core/subsystem.h"

namespace eng {

class Engine;

class AdService : public Subsystem {
 public:
  // The service of the current engine, made on first use, so each engine
  // (each test) starts with no card and zero counts. With no engine at all, a
  // service with no frame loop, whose rewarded videos answer at once.
  static AdService& instance();
  explicit AdService(Engine& engine);

  // The game's calls.
  // The house provider has nothing to load; this records that the game
  // started the service. Requests before it are served all the same.
  void initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }
  void showInterstitial();
  void showRewardedVideo(std::function<void(bool completed)> onDone);

  // The window's side. Only a window that draws the card turns cards on.
  void setShowsCards(bool shows) { showsCards_ = shows; }
  bool showsCards() const { return showsCards_; }
  bool showing() const { return card_.has_value(); }
  // While a card is up the game gets no pointer, touch or key input, and
  // stands still.
  bool blocksInput() const { return showing(); }
  bool holdsGame() const override { return showing(); }
  std::optional<AdCardView> view() const;
  // The card's close control, or the back key while a card is up.
  bool requestClose();

  // The script's choice for rewarded videos in a run without cards.
  void setRewardedCompletes(bool completes) { rewardedCompletes_ = completes; }

  static constexpr double kInterstitialGapSeconds = 90.0;

  // Every request counts, shown, capped or dropped.
  int interstitialRequests() const { return interstitials_; }
  int rewardedRequests() const { return rewarded_; }
  int droppedRequests() const { return dropped_; }
  int cappedRequests() const { return capped_; }  // interstitials inside the 90 s gap

  // Frame loop.
  void readInput() override;       // answers of the frame before
  void endOfFrame() override;      // the card's clock, in real time
  void sceneUnloading() override;  // pending answers go with their scene

 private:
  AdService() = default;  // the one without an engine
  void open(AdKind kind, std::function<void(bool)> onDone);
  void answer(std::function<void(bool)> onDone, bool watched);
  void closeCard(bool watched);
  float now() const;

  struct Answer {
    std::function<void(bool)> onDone;
    bool watched;
  };
  Engine* engine_ = nullptr;
  bool initialized_ = false;
  bool showsCards_ = false;
  bool rewardedCompletes_ = true;
  std::optional<AdCard> card_;
  std::function<void(bool)> onDone_;  // the rewarded card's caller
  float cardClock_ = 0.0f;            // real time the card last advanced to
  std::vector<Answer> answers_;       // for the start of the next frame
  int interstitials_ = 0, rewarded_ = 0, dropped_ = 0, capped_ = 0;
  std::optional<int64_t> lastInterstitial_;  // wall clock (UTC microseconds) of the last one shown
};

}  // namespace eng
