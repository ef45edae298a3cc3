#pragma once
// The two-player garage: the ten cars of the garage with the same gliding
// camera, prices, shared cash and short-cash dialog, where the two players
// press the select button in turn. Player 1's choice is stored under "p1car"
// and marked on the car with the name, then player 2's under "p2car"; then
// the select button goes and the play button loads "level11" behind a
// loading screen. The short-cash dialog only says so: the
// rewarded video belongs to the one-player garage.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/scenes.h"
#include "platform/ui/sprite.h"
#include "scripts/garage/garage_steps.h"

namespace eng {
class AudioClip;
class Button;
class Text;
}  // namespace eng

class Storemul : public eng::Behaviour {
  ENG_BEHAVIOUR(Storemul)

 public:
  static constexpr float kGlide = garage_steps::kGlide;
  static constexpr float kButtonsBack = garage_steps::kButtonsBack;
  static constexpr const char* kPromptStart = "select   ";  // the prompt around a player's name
  static constexpr const char* kPromptEnd = "   car";

  // Fields shared with the garage, in its order.
  std::vector<eng::Ref<eng::Object>> cars;  // display cars by roster index
  std::vector<glm::vec3> carPositions;      // camera position showing each car
  std::vector<glm::vec3> CarEularAngle;     // camera angles (degrees) showing each car
  eng::Ref<eng::Object> Cam;                // the garage camera

 private:
  int i = 0;  // roster index on show

 public:
  eng::Ref<eng::Object> PreviousCar;
  eng::Ref<eng::Object> NextCar;
  eng::SpritePtr Purchase;  // face for a car still to buy
  std::vector<eng::Ref<eng::Object>> Prices;  // price tags by roster index
  eng::Ref<eng::Object> InappDialog;          // short of cash
  eng::Ref<eng::Text> cash;                   // "$ " and the stored cash
  eng::Ref<eng::Object> storeUI;              // hidden while the dialog shows
  std::shared_ptr<const eng::AudioClip> click;
  eng::Template music;                       // the persistent music object, made when none plays
  std::vector<eng::Ref<eng::Object>> stats;  // statistics panels by roster index

  // Its own.
  eng::Ref<eng::Button> PlayerSelector;  // select/buy button, in place of start; its image shows Select or Purchase
  eng::SpritePtr Select;                 // face for an owned car, in place of play
  std::string player1name;
  std::string player2name;
  eng::Ref<eng::Text> selectplayer1;  // "select   <name>   car" prompts
  eng::Ref<eng::Text> selectplayer2;
  eng::Ref<eng::Object> Play;  // play button, shown once both have chosen
  int selectionnumber = 0;     // select presses so far
  std::vector<eng::Ref<eng::Object>> p1;       // player 1's marker on each car, with a 3D text label
  std::vector<eng::Ref<eng::Object>> p2;       // player 2's
  std::vector<eng::Ref<eng::Object>> p1child;  // a second label of each marker
  std::vector<eng::Ref<eng::Object>> p2child;
  eng::Ref<eng::Object> LoadingScreen;  // shown while "level11" loads

  void describe(eng::Describer& d) override;
  void created() override;
  void start() override;
  void update() override;

  // Bound to controls.
  void next();
  void previous();
  void load();
  void cloaseInapp();
  void backLevel();
  void Playgame();

  void buy();
  void selection();
  void active();  // timed call

  int shownIndex() const { return i; }
  // The level's load once Playgame has started it (the loading bar reads it).
  const eng::AsyncLoad* loading() const { return loading_.get(); }

 private:
  garage_steps::GarageParts parts();

  std::shared_ptr<eng::AsyncLoad> loading_;
};
