#pragma once
// The single-player garage: the ten cars of the roster one at a time, a
// camera gliding from car to car, browsing with next and previous, buying
// the car on show with cash, a rewarded video that pays cash, the short-cash
// dialog, and play, which goes to the level select or straight back to the
// level the garage was opened from.
//
// Browsing onto an owned car chooses it ("currentcar"); the play/buy button
// shows `play` for an owned car and `Purchase` for one still to buy, and its
// face alone decides what a press does.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"
#include "scripts/garage/garage_steps.h"

namespace eng {
class AudioClip;
class Button;
class Text;
}  // namespace eng

class Store : public eng::Behaviour {
  ENG_BEHAVIOUR(Store)

 public:
  static constexpr float kGlide = garage_steps::kGlide;
  static constexpr float kButtonsBack = garage_steps::kButtonsBack;
  static constexpr int kRewardedCash = 4000;      // a rewarded video watched to the end
  static constexpr const char* kNoAds = "No Ads Available";

  // Fields in the game's declaration order.
  std::vector<eng::Ref<eng::Object>> cars;  // the ten display cars, by roster index
  std::vector<glm::vec3> carPositions;      // camera position showing each car
  std::vector<glm::vec3> CarEularAngle;     // camera rotation (degrees) showing each car
  eng::Ref<eng::Object> Cam;                // the garage camera

 private:
  int i = 0;  // roster index of the car on show

 public:
  eng::Ref<eng::Object> PreviousCar;
  eng::Ref<eng::Object> NextCar;
  // The play/buy button, `start` to the script and the scene (the C++ name
  // would clash with the start step); the Image on its object is the face.
  eng::Ref<eng::Button> startButton;
  eng::SpritePtr play;          // face for an owned car
  eng::SpritePtr Purchase;      // face for a car still to buy
  std::vector<eng::Ref<eng::Object>> Prices;  // price tag per roster index
  eng::Ref<eng::Object> InappDialog;          // shown when cash is short
  eng::Ref<eng::Text> cash;                   // "$ " and the stored cash
  eng::Ref<eng::Object> storeUI;              // hidden while the dialog shows
  std::shared_ptr<const eng::AudioClip> click;
  eng::Template music;                       // the persistent music object, made if none exists
  std::vector<eng::Ref<eng::Object>> stats;  // statistics panel per roster index

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  // Bound to controls.
  void next();
  void previous();
  void load();
  void cloaseInapp();
  void OnRewarded();
  void backLevel();
  // Run by load.
  void buy();
  // Timed call.
  void active();
  // The rewarded video's answer.
  void CompleteMethod(bool completed);

  int shownIndex() const { return i; }

 private:
  garage_steps::GarageParts parts();
};
