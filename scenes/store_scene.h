#pragma once
// The garages. The showroom is shared by the one-player garage "store" and
// the two-player garage "storemul": the ten roster cars in a row on their
// turntables, each with a 3D price tag over it, the camera viewpoint that
// shows each car, a statistics panel per car measured by the dyno, the cash
// label, next and previous, back, and the short-cash dialog. Each garage adds
// its own play/select button and whatever else it needs, and gives its
// behaviour the showroom's parts.
//
// Layout: car j stands at x = j * kCarSpacing on the floor, its nose turned
// toward the camera; the camera for car j stands in front of it and a little
// to its left, so the car sits right of the middle of the screen with the
// statistics panel to its left.
#include <vector>

#include <glm/vec3.hpp>

#include "content/audio/sounds.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scenes/front_music.h"

namespace eng {
class Behaviour;
class Button;
class Engine;
class Image;
class Text;
}  // namespace eng

namespace garage {

inline constexpr float kCarSpacing = 9.0f;  // metres between neighbouring cars

struct Showroom {
  eng::Object* camera = nullptr;  // the gliding camera, tagged "MainCamera"
  std::vector<eng::Ref<eng::Object>> cars;
  std::vector<glm::vec3> carPositions;  // camera viewpoint per car
  std::vector<glm::vec3> carEulerAngles;
  std::vector<eng::Ref<eng::Object>> prices;  // the price tags
  std::vector<eng::Ref<eng::Object>> stats;   // the statistics panels
  eng::Object* canvas = nullptr;
  eng::Object* storeUI = nullptr;   // browsing interface, hidden under the dialog
  eng::Object* previous = nullptr;  // the previous and next buttons
  eng::Object* next = nullptr;
  eng::Text* cash = nullptr;
  eng::Object* dialog = nullptr;      // the short-cash dialog
  eng::Object* dialogCard = nullptr;  // its card, for the garage's own buttons
};

// Builds the showroom and binds next, previous, back and the dialog's close
// to the garage behaviour's "next", "previous", "backLevel" and
// "cloaseInapp".
Showroom buildShowroom(eng::Engine& engine, eng::Behaviour& garage);

// The play/buy button bottom-right of the browsing interface, bound to the
// garage's "load": its picture (face) is what the garage reads and sets, and
// its caption the words a caption behaviour writes on it.
struct FaceButton {
  eng::Button* button = nullptr;
  eng::Image* face = nullptr;
  eng::Text* caption = nullptr;
};
FaceButton buildFaceButton(const Showroom& room, const std::string& name, eng::Behaviour& garage);

// Hands a garage behaviour (Store or its twin) the showroom's parts under
// the names both garages give them, with the click and the front end's music.
template <class Garage>
void wireGarage(Garage& store, const Showroom& room) {
  store.cars = room.cars;
  store.carPositions = room.carPositions;
  store.CarEularAngle = room.carEulerAngles;
  store.Cam = room.camera;
  store.PreviousCar = room.previous;
  store.NextCar = room.next;
  store.Prices = room.prices;
  store.InappDialog = room.dialog;
  store.cash = room.cash;
  store.storeUI = room.storeUI;
  store.click = sounds::click();
  store.music = frontMusicTemplate();
  store.stats = room.stats;
}

// The one-player garage, "store" at build index 1.
void buildStore(eng::Engine& engine);
void registerStore(eng::Engine& engine);

}  // namespace garage
