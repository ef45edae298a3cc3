#pragma once
// The controls' key hints, on a canvas: hidden while the player plays by
// touch or the mouse (Input::touchPlayer: on a phone or tablet, on a touch
// screen, and from a finger's first touch or a mouse button's first press on
// any screen; a player who points has no keys to learn), shown again once a
// key or a pad button is pressed. Moving the mouse alone changes nothing. It
// also hides the plain labels that name a key.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class KeyHints : public eng::Behaviour {
  ENG_BEHAVIOUR(KeyHints)

 public:
  std::vector<eng::ObjectRef> keyLabels;  // plain labels that name a key ("Esc"), shown with the hints

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  bool shown() const { return shown_; }

 private:
  void apply();
  bool shown_ = true;
};
