#pragma once
// One advert card of the house provider, as a state machine in real time: the
// desktop has no ad network, so the game advertises its own two-player mode.
//
//   interstitial: shown until closed; the close control works after 2 s. A
//                 close asked for sooner is kept and closes the card the
//                 moment it may.
//   rewarded:     a 5 s countdown; it ends by itself as watched, or closes
//                 early as not watched (the close control works at once:
//                 skipping is the player's choice, the reward is the price).
//
// No window needed: the UI layer draws view() and sends the close control
// (and the back key) to requestClose().
#include <string>

namespace eng {

enum class AdKind { Interstitial, Rewarded };

// What the UI layer draws for a card on screen, full screen over the game.
struct AdCardView {
  AdKind kind = AdKind::Interstitial;
  std::string title;
  std::string body;
  std::string countdown;   // "Reward in 3"; "" when the card has no countdown
  float progress = 0.0f;   // 0..1 through the rewarded video, 0 for an interstitial
  bool closeEnabled = false;
  std::string closeLabel;  // "Close in 2" while disabled, then "Close [Esc]"
};

class AdCard {
 public:
  static constexpr float kInterstitialLockSeconds = 2.0f;  // before an interstitial may be closed
  static constexpr float kRewardedSeconds = 5.0f;          // the rewarded video's length

  explicit AdCard(AdKind kind) : kind_(kind) {}

  // Real seconds pass (never game time: results freeze the time scale).
  void advance(float realSeconds);
  // The close control or the back key. False while it cannot close yet; the
  // request then stands and the card closes once the lock has run out.
  bool requestClose();

  AdKind kind() const { return kind_; }
  bool open() const { return state_ == State::Open; }
  bool closed() const { return state_ == State::Closed; }
  bool closeRequested() const { return closeRequested_; }
  bool closable() const;
  // A rewarded card that ran its full length (false until it has ended).
  bool watched() const { return state_ == State::Watched; }
  float elapsed() const { return elapsed_; }
  AdCardView view() const;

 private:
  enum class State { Open, Closed, Watched };
  AdKind kind_;
  State state_ = State::Open;
  float elapsed_ = 0.0f;
  bool closeRequested_ = false;
};

}  // namespace eng
