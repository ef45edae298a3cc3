#pragma once
// The "Turn your phone" card of a windowed run: the game is laid out for
// landscape, so while the window is taller than wide a canvas above every
// other one covers the screen with a phone on its side and two lines, as the
// browser page does on a phone held upright.
//
// While the card is up the game is held (Subsystem::holdsGame): game time,
// timed calls, the scene's steps and the sound stand still, so a race never
// runs on unseen behind it, and the game's input is blocked. It goes on where
// it stood when the window turns back to landscape, and that frame reads as
// the player having looked away (Input::wentAway), so a race shows its pause
// panel rather than moving off at once.
//
// The browser build leaves the card to the page, which draws its own over the
// canvas and pauses the race itself.
//
// The canvas object "TurnCard" is made the first time the card shows, kept
// across scene loads and inactive while the window is landscape. The screen's
// shape is read at the start of each frame, before the hold is decided.
#include <limits>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"

namespace eng {

class Engine;
class Input;
class Object;

class TurnCard : public Subsystem {
 public:
  static constexpr const char* kObjectName = "TurnCard";
  static constexpr const char* kTitle = "Turn your phone";
  static constexpr const char* kLine = "Redline races in landscape.";
  static constexpr int kSortingOrder = std::numeric_limits<int>::max();

  explicit TurnCard(Engine& engine);

  Object* object() const;
  bool shown() const { return shown_; }
  // A screen the game cannot be played on as it is laid out.
  static bool upright(int width, int height) { return height > width; }

  void readInput() override;
  bool holdsGame() const override { return shown_; }

 private:
  void build();

  Engine& engine_;
  Input& input_;
  Ref<Object> root_;
  bool shown_ = false;
};

// Turns the card on for this engine's window (the window loop calls it once).
void installTurnCard(Engine& engine);

}  // namespace eng
