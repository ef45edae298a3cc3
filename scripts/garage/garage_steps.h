#pragma once
// The steps the one- and two-player garages (Store, Storemul) share: the
// music, the car shown first and the camera one viewpoint back, the back
// key, the cash label, the camera's glide, browsing with the arrows, a
// purchase, the short-cash dialog and the play/buy button's face. Each garage
// keeps its own fields under its own names and hands them here as a
// GarageParts; what only one of them does (play, the rewarded video, the
// two players' turns) stays in it.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

namespace eng {
class AudioClip;
class Behaviour;
class Button;
class Text;
}  // namespace eng

namespace garage_steps {

constexpr float kGlide = 3.0f;        // camera smoothing: this times the frame time
constexpr float kButtonsBack = 1.0f;  // next/previous come back this long after a move

// A garage's own fields, by reference.
struct GarageParts {
  eng::Behaviour& store;  // runs the timed call "active"
  std::vector<eng::Ref<eng::Object>>& cars;
  std::vector<glm::vec3>& carPositions;
  std::vector<glm::vec3>& CarEularAngle;
  eng::Ref<eng::Object>& Cam;
  int& i;  // roster index of the car on show
  eng::Ref<eng::Object>& PreviousCar;
  eng::Ref<eng::Object>& NextCar;
  eng::Ref<eng::Button>& faceButton;  // the play/buy (select/buy) button
  const eng::SpritePtr& ownedFace;    // its face on an owned car (play, Select)
  const eng::SpritePtr& Purchase;     // its face on a car still to buy
  std::vector<eng::Ref<eng::Object>>& Prices;
  eng::Ref<eng::Object>& InappDialog;
  eng::Ref<eng::Text>& cash;
  eng::Ref<eng::Object>& storeUI;
  const std::shared_ptr<const eng::AudioClip>& click;
  eng::Template& music;
  std::vector<eng::Ref<eng::Object>>& stats;
};

// Owned means the car's key reads exactly 1 (the first car's reads 1 by
// default); false outside the roster.
bool owned(int index);

// Before the first frame: the sound back on (global volume 1), the music if
// none plays, the stored car on show (the first one for a stored index
// outside the roster, the car that races then), the camera one viewpoint
// back so it glides into place.
void open(const GarageParts& g);

// Every frame: the back key closes the short-cash dialog or answers true
// (the garage leaves); the cash label; the camera's glide toward the car on show.
bool backKey(const GarageParts& g);
void showCash(const GarageParts& g);
void glide(const GarageParts& g);

// The car on show and its neighbours (so the glide passes real cars), its
// statistics and its price tag if still to buy, and the button's face.
void showCar(const GarageParts& g);
// The arrows: a click, the next or previous car round the ring; browsing
// onto an owned car chooses it ("currentcar"); the arrows rest a moment.
void next(const GarageParts& g);
void previous(const GarageParts& g);
void active(const GarageParts& g);  // the arrows back

// Buys the car on show with the stored cash, its ownership, the choice and
// the payment in one commit; short of cash, the dialog instead. The first
// car is never sold. True when bought.
bool buy(const GarageParts& g);
void cloaseInapp(const GarageParts& g);

void setFace(const GarageParts& g, const eng::SpritePtr& face);

// The car on show as the script reads and sets it: only a roster index is
// taken, as browsing never leaves the roster.
eng::FieldRef shownIndexField(int& i);
bool faceIs(const GarageParts& g, const eng::SpritePtr& face);

}  // namespace garage_steps
