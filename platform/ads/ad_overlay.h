#pragma once
// The house advert card on the screen of a windowed run. While AdService
// shows a card, a canvas above every other one draws it: a dim backdrop over
// the whole screen that takes every press, a rounded card advertising the
// game's own 2 PLAYER mode, for a rewarded video its countdown and progress
// bar, and the close control (the back key too, once the card allows it).
//
// The card is modal: the game's input is blocked while it is up
// (Input::setBlocked), so behaviours that read the back key, keys or touches
// directly see nothing, and the backdrop keeps presses from the controls
// beneath it.
//
// The canvas object "AdCard" is made the first time a card shows and kept
// across scene loads (an interstitial stays up over the next scene); it is
// inactive while no card shows.
//
// When: at the end of each frame, after the service has moved the card's
// clock, the overlay takes the card's state and blocks the next frame's input
// if a card is up. A card asked for during a frame therefore shows and blocks
// from the next frame on: that frame's input was made before anyone saw the
// card. A close during the input step (the close control, the back key) hides
// the card in that same frame, and the frame stays blocked: the press that
// closed the card is not the game's.
#include <limits>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"

namespace eng {

class AdService;
class Button;
class Engine;
class Image;
class Input;
class Object;
class Text;
struct AdCardView;

class AdOverlay : public Subsystem {
 public:
  static constexpr const char* kObjectName = "AdCard";
  static constexpr int kSortingOrder = std::numeric_limits<int>::max();  // over every canvas of the game

  // Makes the input, the UI and the ad service first, so that their frame
  // hooks run before this one's.
  explicit AdOverlay(Engine& engine);

  // The card's canvas object; null until the first card showed.
  Object* object() const;
  bool shown() const { return shown_; }

  void readInput() override;   // the back key; hides a card closed just now
  void endOfFrame() override;  // shows the card as it stands; blocks the next frame

 private:
  struct Parts {
    Ref<Object> root;
    Ref<Text> title, body, countdown, closeLabel;
    Ref<Object> progress;
    Ref<Image> progressFill;
    Ref<Button> close;
  };
  void show(const AdCardView& view);
  void hide();
  void build();
  void fill(const AdCardView& view);

  Engine& engine_;
  Input& input_;
  AdService& ads_;
  Parts parts_;
  bool shown_ = false;
};

// Turns advert cards on for this engine's window: adds the overlay and tells
// the ad service that a window draws its cards. The window loop calls it once.
void installAdOverlay(Engine& engine);

}  // namespace eng
