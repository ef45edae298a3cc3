#pragma once
// The race HUD's readouts: gear and speed of the player's car, the intro
// banner that goes when the countdown starts, and on the result panel the
// cash the race manager paid for the win and the balance after it.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Text;
class VehicleController;
}  // namespace eng
class GameMnger;

class HudReadout : public eng::Behaviour {
  ENG_BEHAVIOUR(HudReadout)

 public:
  eng::Ref<eng::Text> gear, speed, cashWon, cashTotal;
  eng::ObjectRef gamePlayUI, banner, missionComplete, startCounter;
  eng::ObjectRef youLabel;  // on the player's marker: kept readable when the marker turns back
  eng::Ref<GameMnger> manager;  // says what the win paid (nothing, with no level: the tutorial)
  static constexpr const char* kTutorialDone = "TUTORIAL DONE";
  static constexpr float kTutorialDoneSize = 64.0f;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

 private:
  eng::Ref<eng::VehicleController> car_;
  bool resultShown_ = false;
  // What this readout last wrote, and from what: a text or a turn is made
  // again only when its value (or the text or label itself) changed.
  int shownGear_ = 0, shownSpeed_ = 0;
  std::string gearText_, speedText_;
  bool youTurned_ = false;
  glm::quat markerTurn_{1, 0, 0, 0}, youTurn_{1, 0, 0, 0};
};
