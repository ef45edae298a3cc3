#pragma once
// The level select carousel: a card per level (kCards, the level table's
// count) standing on a ring of as many places, turned one place per flick
// (through the shared touch dispatcher) or by the next/back controls. Card x
// stands in slot (x + n) mod kCards, slot 0 is the front, so the front card
// is card (kCards - n) mod kCards. Locked levels show a
// locked picture and the start control is off while the front card is locked.
// Starting shows the loading screen and an interstitial and loads the level
// asynchronously; the very first start plays the tutorial instead.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"
#include "scripts/state/scenes.h"

namespace eng {
class Button;
class Image;
struct AsyncLoad;
}  // namespace eng

class Levels : public eng::Behaviour {
  ENG_BEHAVIOUR(Levels)

 public:
  static constexpr int kCards = scenes::kLevelCount;
  // The slots nearest the front, front first: the front card is drawn over
  // its two neighbours, these over the next two, those over all the others.
  static constexpr std::array<int, 5> kNearSlots = {0, 1, kCards - 1, 2, kCards - 2};
  static constexpr float kTouchAreaShare = 0.8f;  // the top 80 % of the screen takes flicks
  static constexpr float kFlickPixels = 5.0f;     // a last step longer than this turns the ring
  static constexpr float kSettleTime = 2.0f;      // the cards keep moving this long after a touch
  static constexpr float kGlide = 5.0f;           // share of the way per second the cards glide

  // A rectangle in top-left pixels.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  };

  // Fields in the game's declaration order.
  std::array<eng::Ref<eng::Object>, kCards> images;  // the cards, in level order
  std::array<glm::vec3, kCards> refPos{};            // slot positions
  std::array<glm::vec3, kCards> refAng{};            // slot Euler angles

 private:
  int i = 0;  // a copy of n

 public:
  std::array<glm::vec3, kCards> Rot{};  // target Euler angles of each card
  std::array<glm::vec3, kCards> pos{};  // target positions of each card

 private:
  int n = 0;  // the ring's turn, 0..kCards - 1
  glm::vec2 Previous{0.0f};
  glm::vec2 Current{0.0f};
  glm::vec2 Mag{0.0f};
  bool left = false;
  bool Right = false;

 public:
  Rect TouchArea;
  eng::Template music;  // the persistent music object
  std::array<eng::Ref<eng::Image>, kCards> img;
  std::array<eng::SpritePtr, kCards> locked;
  std::array<eng::SpritePtr, kCards> Unlocked;
  eng::Ref<eng::Button> nxt;
  eng::Ref<eng::Object> LoadingScreen;
  eng::AudioClipPtr click;
  eng::AudioClipPtr Swipe;

  void describe(eng::Describer& d) override;
  void created() override;
  void afterUpdate() override;
  void destroyed() override;

  void next();
  void Back();
  // The arrow controls: a turn as a flick makes it, the cards set moving
  // (next and Back alone only change where they are bound for).
  void turnNext();
  void turnBack();
  void startFront(int z);
  void load();
  void prev();
  void disabling();

  int turn() const { return n; }
  int frontCard() const { return (kCards - n) % kCards; }
  bool moving() const { return left || Right; }
  // The level load under way (the loading screen's bar), or null.
  const eng::AsyncLoad* loading() const { return loading_.get(); }

 private:
  void Begin4(int fingerID, glm::vec2 touchPosition);
  void Moved4(int fingerID, glm::vec2 touchPosition);
  void Stationary4(int fingerID, glm::vec2 touchPosition);
  void Ended4(int fingerID, glm::vec2 touchPosition);
  void Cancelled4(int fingerID, glm::vec2 touchPosition);
  void placeCards(bool descending);
  void setMoving(bool towardsRight);
  void playAtCamera(const eng::AudioClipPtr& clip);

  std::shared_ptr<eng::AsyncLoad> loading_;
  bool listening_ = false;
};
