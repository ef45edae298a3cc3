#include "scenes/store_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "content/audio/sounds.h"
#include "content/meshes/car_mesh.h"
#include "content/meshes/mesh_builder.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_build.h"
#include "scenes/card_painting.h"
#include "scenes/front_music.h"
#include "content/pictures/garage_art.h"
#include "scenes/scene_text.h"
#include "scripts/garage/face_caption.h"
#include "scripts/garage/store.h"
#include "scripts/state/roster.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"

namespace garage {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using eng::PadButton;
using eng::TextAnchor;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCarYaw = 145.0f;  // nose toward the camera, the left flank showing
// The camera for a car, from the car: in front of it and to its left, and
// the point it looks at, left of the car so the car sits right of centre.
constexpr glm::vec3 kViewFrom{-1.9f, 2.0f, -9.4f};
constexpr glm::vec3 kViewAt{-1.3f, 0.5f, 0.0f};

const glm::vec4 kWhite{1.0f};
const glm::vec4 kCardColor{0.06f, 0.07f, 0.10f, 0.86f};
const glm::vec4 kAccent{1.0f, 0.62f, 0.12f, 1.0f};
const glm::vec4 kGrey{0.30f, 0.33f, 0.38f, 1.0f};
const glm::vec4 kBlue{0.22f, 0.46f, 0.86f, 1.0f};
const glm::vec4 kGreen{0.16f, 0.68f, 0.34f, 1.0f};

using scene::label;

// Yaw and pitch (degrees, read back in 0..360) of a camera at `from`
// looking at `at`; a positive pitch looks down.
glm::vec3 lookAngles(glm::vec3 from, glm::vec3 at) {
  const glm::vec3 d = at - from;
  const float yaw = std::atan2(d.x, d.z) * 180.0f / kPi;
  const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 180.0f / kPi;
  auto wrap = [](float a) { return std::fmod(a + 360.0f, 360.0f); };
  return {wrap(pitch), wrap(yaw), 0.0f};
}

// ---- the floor and the turntables, made once per process ----

std::shared_ptr<const eng::MeshData> floorMesh() {
  static const auto m = [] {
    // As long as the row of cars, with room to spare at both ends.
    const float middle = kCarSpacing * (0.5f * static_cast<float>(roster::kCarCount - 1));
    const float length = kCarSpacing * static_cast<float>(roster::kCarCount) + 60.0f;
    eng::content::MeshBuilder b;
    b.setColor(eng::content::hex(0x2b2e35));
    b.box({middle, -0.05f, 6.0f}, {length, 0.1f, 60.0f});
    // A back wall, far enough not to crowd the cars, with a lit skirting.
    b.setColor(eng::content::hex(0x1c1f26));
    b.box({middle, 4.0f, 9.0f}, {length, 8.0f, 0.4f});
    b.setColor(eng::content::hex(0x8a6a3a));
    b.box({middle, 0.35f, 8.75f}, {length, 0.12f, 0.1f});
    return std::shared_ptr<const eng::MeshData>(b.build());
  }();
  return m;
}

std::shared_ptr<const eng::MeshData> turntableMesh() {
  static const auto m = [] {
    eng::content::MeshBuilder b;
    b.setColor(eng::content::hex(0x4a4f5a));
    b.cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.06f, 0.0f}, 3.1f, 48);
    b.setColor(eng::content::hex(0xffa22a));
    b.cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.04f, 0.0f}, 3.25f, 48, false);
    return std::shared_ptr<const eng::MeshData>(b.build());
  }();
  return m;
}

void meshObject(Object& o, std::shared_ptr<const eng::MeshData> mesh, eng::Material material) {
  o.add<eng::MeshFilter>(std::move(mesh));
  o.add<eng::MeshRenderer>(material);
}

std::string priceText(int price) { return "$ " + std::to_string(price); }

// ---- the statistics panel of one car ----

std::string figure(const char* pattern, float v) {
  if (v < 0.0f) return "-";  // never reached on the dyno
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, static_cast<double>(v));
  return buf;
}

// A bar's share: the car against the best of the roster, so the best car's
// bar is full and the rest show how far behind they are.
float share(float v, float best, bool lowerIsBetter) {
  if (v <= 0.0f || best <= 0.0f) return 0.0f;
  return std::clamp(lowerIsBetter ? best / v : v / best, 0.0f, 1.0f);
}

Object& statsPanel(Object& parent, int index) {
  const roster::Stats& f = roster::kCars[static_cast<size_t>(index)].stats;
  roster::Stats best = roster::kCars.front().stats;
  for (const roster::Car& c : roster::kCars) {
    const roster::Stats& g = c.stats;
    auto better = [](float a, float b) { return a > 0.0f && (b <= 0.0f || a < b); };
    if (better(g.zeroTo100, best.zeroTo100)) best.zeroTo100 = g.zeroTo100;
    if (better(g.zeroTo400m, best.zeroTo400m)) best.zeroTo400m = g.zeroTo400m;
    if (better(g.driftTurn, best.driftTurn)) best.driftTurn = g.driftTurn;
    best.topSpeedKmh = std::max(best.topSpeedKmh, g.topSpeedKmh);
  }

  Object& panel = ui::element(parent, "Stats" + std::to_string(index), ui::Left, {210, -10}, {600, 560});
  eng::Image& card = panel.add<eng::Image>();
  card.color = kCardColor;
  card.cornerRadius = 30.0f;
  card.raycastTarget = false;
  label(panel, "Name", ui::TopLeft, {40, -24}, {520, 90}, std::string(roster::kCars[static_cast<size_t>(index)].name), 72.0f, true, kWhite,
        TextAnchor::MiddleLeft);
  label(panel, "Number", ui::TopLeft, {40, -104}, {520, 44},
        "CAR " + std::to_string(index + 1) + " OF " + std::to_string(roster::kCarCount), 30.0f, false,
        {0.7f, 0.73f, 0.8f, 1.0f}, TextAnchor::MiddleLeft);

  struct Row {
    const char* name;
    const char* title;
    std::string value;
    float fill;
  };
  const Row rows[] = {
      {"ZeroTo100", "0-100 km/h", figure("%.2f s", f.zeroTo100), share(f.zeroTo100, best.zeroTo100, true)},
      {"ZeroTo400m", "400 m", figure("%.2f s", f.zeroTo400m), share(f.zeroTo400m, best.zeroTo400m, true)},
      {"TopSpeed", "TOP SPEED", figure("%.0f km/h", f.topSpeedKmh), share(f.topSpeedKmh, best.topSpeedKmh, false)},
      {"DriftTurn", "DRIFT TURN", figure("%.2f s", f.driftTurn), share(f.driftTurn, best.driftTurn, true)},
  };
  float y = -170.0f;
  for (const Row& r : rows) {
    Object& row = ui::element(panel, r.name, ui::TopLeft, {40, y}, {520, 90});
    label(row, "Title", ui::TopLeft, {0, 0}, {330, 44}, r.title, 32.0f, true, {0.85f, 0.87f, 0.92f, 1.0f},
          TextAnchor::MiddleLeft);
    label(row, "Value", ui::TopRight, {0, 0}, {230, 44}, r.value, 34.0f, true, kAccent, TextAnchor::MiddleRight);
    eng::Image& track = ui::image(row, "Track", ui::BottomLeft, {0, 10}, {520, 22}, {0.2f, 0.22f, 0.27f, 1.0f});
    track.cornerRadius = 11.0f;
    track.raycastTarget = false;
    eng::Image& bar = ui::image(row, "Bar", ui::BottomLeft, {0, 10}, {520, 22}, kAccent);
    bar.type = eng::Image::Type::Filled;
    bar.fillAmount = r.fill;
    bar.raycastTarget = false;
    y -= 96.0f;
  }
  return panel;
}

// A round arrow control for browsing, with its key and pad button.
eng::Button& arrow(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 at, const char* glyph, Key key,
                   PadButton pad, eng::Behaviour& garage, const char* op) {
  eng::Button& b = ui::button(parent, name, anchor, at, {170, 200}, glyph, kGrey);
  b.cornerRadius = 40.0f;
  b.key = key;
  b.padButton = pad;
  b.bind(garage, op);
  return b;
}

}  // namespace

// ---- ShowroomLens: the same width of the hall on every screen ----

// The viewpoints frame the car for a 16:9 screen. On a narrower one (a 4:3
// tablet) the lens widens so the car keeps its place between the
// statistics panel and the next arrow instead of running under the arrow.
class ShowroomLens : public eng::Behaviour {
  ENG_BEHAVIOUR(ShowroomLens)

 public:
  float wideFieldOfView = 40.0f;  // vertical, degrees, on a 16:9 screen

  void afterUpdate() override {
    auto* camera = object().get<eng::Camera>();
    const auto& app = engine().app;
    if (!camera || app.screenWidth <= 0 || app.screenHeight <= 0) return;
    constexpr float kWide = 16.0f / 9.0f;
    const float aspect = static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight);
    float fov = wideFieldOfView;
    if (aspect < kWide) {
      const float halfTan = std::tan(wideFieldOfView * 0.5f * kPi / 180.0f) * kWide / aspect;
      fov = 2.0f * std::atan(halfTan) * 180.0f / kPi;
    }
    camera->fieldOfView = fov;
  }
};

Showroom buildShowroom(eng::Engine& engine, eng::Behaviour& garage) {
  Showroom room;

  // ---- the hall ----
  Object& sun = engine.createObject("Sun");
  sun.transform.setEulerAngles({55.0f, 20.0f, 0.0f});
  auto& light = sun.add<eng::Light>();
  light.intensity = 1.1f;
  light.ambientSky = {0.50f, 0.52f, 0.58f};
  light.ambientGround = {0.26f, 0.25f, 0.24f};
  meshObject(engine.createObject("Floor"), floorMesh(), eng::Material{});

  Object& cam = engine.createObject("Main Camera");
  cam.tag = std::string(tags::kMainCamera);
  auto& camera = cam.add<eng::Camera>();
  camera.fieldOfView = 40.0f;
  camera.clearToSky = false;
  camera.backgroundColor = {0.07f, 0.08f, 0.10f};
  camera.fogStart = camera.fogEnd = 0.0f;  // indoors: no haze
  cam.add<eng::AudioListener>();
  cam.add<ShowroomLens>().wideFieldOfView = camera.fieldOfView;
  room.camera = &cam;

  // ---- the cars, in roster order ----
  Object& carsRoot = engine.createObject("Cars");
  for (int j = 0; j < roster::kCarCount; ++j) {
    const glm::vec3 at{kCarSpacing * static_cast<float>(j), 0.0f, 0.0f};
    Object& stand = *carsRoot.createChild("Car" + std::to_string(j));
    stand.transform.setPosition(at);
    meshObject(*stand.createChild("Turntable"), turntableMesh(), eng::Material{});
    Object& car = *stand.createChild(std::string(roster::kCars[static_cast<size_t>(j)].key));
    car.transform.setLocalPosition({0.0f, 0.06f, 0.0f});
    car.transform.setLocalEulerAngles({0.0f, kCarYaw, 0.0f});
    eng::content::addCarModel(car, roster::kCars[static_cast<size_t>(j)].look);

    Object& tag = *stand.createChild("PriceTag");
    tag.transform.setLocalPosition({0.0f, 2.05f, 0.0f});
    auto& text = tag.add<eng::Label3D>();
    text.text = priceText(roster::kCars[static_cast<size_t>(j)].price);
    text.characterSize = 0.42f;
    text.color = {1.0f, 0.8f, 0.25f, 1.0f};
    tag.setActive(false);

    room.cars.emplace_back(&stand);
    room.prices.emplace_back(&tag);
    room.carPositions.push_back(at + kViewFrom);
    room.carEulerAngles.push_back(lookAngles(at + kViewFrom, at + kViewAt));
  }

  // ---- the interface ----
  Object& canvas = ui::canvas(engine, "Canvas");
  room.canvas = &canvas;
  Object& storeUI = ui::panel(canvas, "StoreUI");
  room.storeUI = &storeUI;

  label(storeUI, "Title", ui::Top, {0, -34}, {700, 90}, "GARAGE", 64.0f, true, kWhite);
  // 120 reference pixels tall: a fingertip's 7 mm on a phone held sideways.
  eng::Button& back = ui::button(storeUI, "Back", ui::TopLeft, {30, -30}, {240, 120}, "\u25C0 BACK", kGrey);
  back.bind(garage, "backLevel");
  // The back key goes through the garage's own check (it closes the dialog
  // first), so the button carries no key itself; its hint says which.
  label(storeUI, "BackKey", ui::TopLeft, {30, -156}, {240, 36}, "Esc  (B)", 26.0f, false);

  eng::Image& cashPlate = ui::image(storeUI, "CashPlate", ui::TopRight, {-30, -30}, {420, 110}, kCardColor);
  cashPlate.cornerRadius = 55.0f;
  cashPlate.raycastTarget = false;
  room.cash = &label(cashPlate.object(), "Cash", ui::Center, {0, 0}, {400, 100}, "$ 0", 60.0f, true,
                     {1.0f, 0.84f, 0.25f, 1.0f});

  room.previous = &arrow(storeUI, "PreviousCar", ui::Left, {16, -10}, "\u25C0", Key::Left, PadButton::DpadLeft,
                         garage, "previous").object();
  room.next = &arrow(storeUI, "NextCar", ui::Right, {-16, -10}, "\u25B6", Key::Right, PadButton::DpadRight, garage,
                     "next").object();

  for (int j = 0; j < roster::kCarCount; ++j) {
    Object& panel = statsPanel(storeUI, j);
    panel.setActive(false);
    room.stats.emplace_back(&panel);
  }

  // ---- the short-cash dialog ----
  Object& dialog = ui::panel(canvas, "InappDialog");
  dialog.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};  // the dim swallows presses
  eng::Image& card = ui::image(dialog, "Card", ui::Center, {0, 0}, {1000, 580}, {0.07f, 0.08f, 0.11f, 0.96f});
  card.cornerRadius = 36.0f;
  eng::Image& band = ui::image(card.object(), "Band", ui::Top, {0, 0}, {1000, 130}, kAccent);
  band.cornerRadius = 36.0f;
  label(card.object(), "Title", ui::Top, {0, -20}, {1000, 90}, "NOT ENOUGH CASH", 68.0f);
  eng::Button& close = ui::button(card.object(), "Close", ui::Bottom, {260, 60}, {340, 120}, "CLOSE", kGrey);
  close.bind(garage, "cloaseInapp");
  label(card.object(), "CloseKey", ui::Bottom, {260, 18}, {340, 36}, "Esc  (B)", 26.0f, false);
  dialog.setActive(false);
  room.dialog = &dialog;
  room.dialogCard = &card.object();
  return room;
}

FaceButton buildFaceButton(const Showroom& room, const std::string& name, eng::Behaviour& garage) {
  eng::Button& button = ui::button(*room.storeUI, name, ui::BottomRight, {-60, 50}, {520, 160}, "", kGreen);
  button.plate = false;
  eng::Image& face = button.object().add<eng::Image>();
  face.sprite = playFace();
  button.key = Key::Return;
  button.padButton = PadButton::A;
  button.bind(garage, "load");
  eng::Text& caption = *button.object().child("Text")->get<eng::Text>();
  caption.fontSize = 46.0f;
  caption.wrap = false;
  // Clear of the icon at the face's left end.
  auto* captionRect = caption.object().get<eng::RectTransform>();
  captionRect->sizeDelta = {-130.0f, 0.0f};
  captionRect->setAnchoredPosition({45.0f, eng::Selectable::kPressDepth * 0.5f});
  return {&button, &face, &caption};
}

void buildStore(eng::Engine& engine) {
  Object& garageObject = engine.createObject("Store");
  Store& store = garageObject.add<Store>();
  Showroom room = buildShowroom(engine, store);
  paintCardsAhead(garageObject);  // the level select comes next

  const FaceButton start = buildFaceButton(room, "Start", store);
  auto& words = start.button->object().add<FaceCaption>();
  words.face = start.face;
  words.caption = start.caption;
  words.store = &store;

  // The dialog's offer: a rewarded video for cash.
  eng::Text& offer = label(*room.dialogCard, "Offer", ui::Center, {0, 50}, {900, 160},
                           "Watch a short video to earn " + priceText(Store::kRewardedCash) + ".", 44.0f, false);
  offer.wrap = true;
  eng::Button& watch =
      ui::button(*room.dialogCard, "WatchVideo", ui::Bottom, {-230, 60}, {480, 120}, "WATCH VIDEO", kBlue);
  watch.key = Key::Return;
  watch.padButton = PadButton::A;
  watch.bind(store, "OnRewarded");

  wireGarage(store, room);
  store.startButton = start.button;
  store.play = playFace();
  store.Purchase = purchaseFace();
  scene::hintKeysOnlyToKeyPlayers(*room.canvas);
}

void registerStore(eng::Engine& engine) {
  engine.scenes.add(scenes::kStoreIndex, std::string(scenes::kStore), [](eng::Engine& e) { buildStore(e); });
}

}  // namespace garage
