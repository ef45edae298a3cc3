#include "scenes/car_factory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "content/meshes/car_mesh.h"
#include "content/meshes/mesh_builder.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/look_at_follower.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/sprite_set.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/car/car_sounds.h"
#include "scripts/car/car_wheels.h"
#include "scripts/car/exhaust_flame.h"
#include "scripts/car/tyre_smoke.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scenes/scenery.h"
#include "platform/ui/label3d.h"
#include "scripts/multiplayer/player_changer.h"
#include "scripts/multiplayer/player_name_mappermul.h"
#include "scripts/multiplayer/rig_mount.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/drifting.h"
#include "scripts/race/opponent_drifting.h"
#include "scripts/state/tags.h"
#include "scripts/track/chase_side_shot.h"
#include "scripts/track/track_layout.h"
#include "scripts/track/chase_swing.h"
#include "scripts/track/homeward_anchor.h"
#include "scripts/track/lookat.h"
#include "scripts/track/lookatmul.h"
#include "scripts/track/positionsing.h"
#include "scripts/track/positionsingmul.h"
#include "scripts/track/shake_screen.h"
#include "scripts/track/speed_fov.h"
#include "scripts/track/speed_mapper.h"
#include "scripts/track/speed_streaks.h"


namespace {

using eng::content::CarLook;
using eng::content::CarMeshes;
using eng::content::MeshBuilder;
using eng::content::hex;
using MeshPtr = std::shared_ptr<const eng::MeshData>;

// Both cars start with these locks: they run straight until a turn frees the
// rotation.
constexpr int kStartLocks = eng::kFreezePositionX | eng::kFreezeRotationY;


// ---- the camera rig's anchors, in the rig's own axes (the rig stays
// world-aligned: it keeps its world rotation through the drift). They sit
// high on the player's side of the road, so that from any of them, and from
// anywhere on the straight glide between two of them, the camera looks down
// across the player's car at the rival beyond it with both in the frame:
// from behind while the rival pulls ahead, from in front while it drops back
// (up to 60 m away), and beside the car half-way, never overhead. ----
// Level: behind and above, both cars in view side by side.
constexpr glm::vec3 kOriginal{-1.1f, 3.0f, -8.5f};
// Behind the car at the start (ahead of it once it races back).
constexpr glm::vec3 kRear{-0.6f, 3.2f, -9.5f};
// Ahead of the car at the start (behind it once it races back).
constexpr glm::vec3 kFront{-0.6f, 3.2f, 9.5f};

// ---- the two-player rig's anchors: it rides between the lanes, so the
// camera sees both cars from behind ----
// High enough that both cars show over the two players' controls.
constexpr glm::vec3 kTwoOriginal{0.0f, 3.4f, -9.5f};   // level
constexpr glm::vec3 kTwoBehind{0.0f, 4.2f, -13.0f};    // the follower drops back: pull back and up
constexpr glm::vec3 kTwoAhead{0.0f, 3.0f, -7.5f};      // the follower closes in
constexpr glm::vec3 kTwoLookPoint{0.0f, -1.1f, 4.0f};  // where the camera aims, just ahead of both cars

// ---- shared meshes: built once per process ----

// The roster's looks are kept for the whole run: every race scene shows
// them. A level's repainted opponent (a look of its own, see opponentLook) is
// kept only until another level asks for its own, so leaving a level frees
// its opponent once the scene that used it is gone; a replay of the same
// level reuses it.
const CarMeshes& lookMeshes(const CarLook& look) {
  static std::array<std::unique_ptr<const CarMeshes>, roster::kCarCount> kept;
  static CarLook repaintLook;
  static std::unique_ptr<const CarMeshes> repaint;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (&look != &roster::kCars[i].look) continue;
    if (!kept[i]) kept[i] = std::make_unique<const CarMeshes>(eng::content::buildCarMeshes(look));
    return *kept[i];
  }
  if (!repaint || !(repaintLook == look)) {
    repaint = std::make_unique<const CarMeshes>(eng::content::buildCarMeshes(look));
    repaintLook = look;
  }
  return *repaint;
}

// The opponent wears the level's paint on its model's shape.
CarLook opponentLook(const LevelSpec& level) {
  CarLook look = roster::car(level.opponentCar).look;
  look.paint = level.opponentColor;
  return look;
}

struct DriverMeshes {
  MeshPtr torso, head, arm;
};

const DriverMeshes& driverMeshes() {
  static const DriverMeshes m = [] {
    DriverMeshes d;
    MeshBuilder torso;
    torso.setColor(hex(0x2a2f3a));  // race suit
    torso.box({0, 0.25f, 0}, {0.38f, 0.42f, 0.24f});
    d.torso = torso.build();
    MeshBuilder head;
    head.setColor(hex(0xf0f0f0));  // helmet
    head.sphere({0, 0, 0}, {0.12f, 0.13f, 0.13f}, 1);
    head.setColor(hex(0x15171c));  // visor
    head.box({0, 0.0f, 0.09f}, {0.18f, 0.07f, 0.06f});
    d.head = head.build();
    MeshBuilder arm;
    arm.setColor(hex(0x2a2f3a));
    arm.box({0, -0.05f, 0.17f}, {0.08f, 0.08f, 0.36f});
    arm.setColor(hex(0x111111));  // glove
    arm.box({0, -0.05f, 0.37f}, {0.09f, 0.09f, 0.07f});
    d.arm = arm.build();
    return d;
  }();
  return m;
}

MeshPtr flameMesh() {
  static const MeshPtr m = [] {
    MeshBuilder b;
    // A white-hot core inside a blue cone inside the orange plume.
    b.setColor(hex(0xf4fbff));
    b.cone({0, 0, 0}, {0, 0, -0.3f}, 0.05f, 0.0f, 6);
    b.setColor(hex(0x6cc0ff));
    b.cone({0, 0, 0}, {0, 0, -0.5f}, 0.09f, 0.0f, 8);
    b.setColor(hex(0xffb030));
    b.cone({0, 0, -0.1f}, {0, 0, -0.95f}, 0.13f, 0.0f, 8);
    return b.build();
  }();
  return m;
}

// ---- clips ----

eng::AnimationClipPtr gearShiftClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("gearshifting", eng::WrapMode::Once);
    // The right hand leaves the wheel for the lever and comes back.
    clip->euler("ArmR", {{0.0f, {0, 0, 0}}, {0.12f, {38, -12, 0}}, {0.28f, {30, -16, 0}}, {0.45f, {0, 0, 0}}},
                eng::Interpolation::Smooth);
    clip->euler("Head", {{0.0f, {0, 0, 0}}, {0.15f, {6, 0, 0}}, {0.45f, {0, 0, 0}}}, eng::Interpolation::Smooth);
    return clip;
  }();
  return c;
}

eng::AnimationClipPtr restClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("normal", eng::WrapMode::Loop);
    // Both hands on the wheel, working it a little.
    clip->euler("ArmR", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 3}}, {2.0f, {0, 0, 0}}}, eng::Interpolation::Smooth);
    clip->euler("ArmL", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, -3}}, {2.0f, {0, 0, 0}}}, eng::Interpolation::Smooth);
    clip->euler("Head", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}, {2.0f, {0, 0, 0}}}, eng::Interpolation::Smooth);
    return clip;
  }();
  return c;
}

// The camera's swoop round the cars while the lights count down; it ends
// where the chase camera's level anchor is, and stays there ("startend").
eng::AnimationClipPtr introClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("CameraIntro", eng::WrapMode::Once);
    // In the rig's axes: the player's car stands at (-6.1, -1.4, 0), the
    // opponent's 5 m further along -x.
    clip->position("MainCamera",
                   // Low in front of both cars, beyond the gantry: its beam
                   // stands above the frame, clear of the level's title.
                   {{0.0f, {-8.6f, 0.4f, 15.0f}},
                    {3.5f, {-2.8f, 0.1f, 9.0f}},      // down to the player's front corner
                    {6.5f, {1.6f, -0.7f, 1.5f}},      // low beside it
                    {9.5f, {-1.8f, 0.4f, -9.5f}},     // round the rear quarter
                    {11.5f, {-6.1f, 2.8f, -13.0f}},   // behind, over the roof, lights ahead
                    {kIntroLength, kOriginal}},
                   eng::Interpolation::Smooth);
    return clip;
  }();
  return c;
}

eng::AnimationClipPtr introEndClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>(kIntroEndState, eng::WrapMode::Loop);
    clip->position("MainCamera", {{0.0f, kOriginal}, {1.0f, kOriginal}});
    return clip;
  }();
  return c;
}

// The two-player intro: round the front of both cars, then down behind them.
eng::AnimationClipPtr twoPlayerIntroClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("CameraIntro2", eng::WrapMode::Once);
    // In the rig's axes: the first player's car stands at x = -2.5, the
    // second's at +2.5, both 1.4 m below.
    clip->position("MainCamera",
                   {{0.0f, {0.0f, 5.0f, 24.0f}},    // high in front of both cars
                    {4.0f, {-7.5f, 0.2f, 9.0f}},    // down to the first player's front corner
                    {7.5f, {-8.5f, 0.4f, -4.0f}},   // along its flank
                    {10.5f, {6.0f, 1.6f, -10.0f}},  // across behind, past the second player
                    {kIntroLength, kTwoOriginal}},
                   eng::Interpolation::Smooth);
    return clip;
  }();
  return c;
}

eng::AnimationClipPtr twoPlayerIntroEndClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>(kIntroEndState, eng::WrapMode::Loop);
    clip->position("MainCamera", {{0.0f, kTwoOriginal}, {1.0f, kTwoOriginal}});
    return clip;
  }();
  return c;
}

// ---- building ----

eng::Object& meshChild(eng::Object& parent, const char* name, MeshPtr mesh, const eng::Material& material) {
  eng::Object& o = *parent.createChild(name);
  o.add<eng::MeshFilter>(std::move(mesh));
  o.add<eng::MeshRenderer>(material);
  return o;
}

// The look's body and wheels, and the wheel animator that keeps them in the arches.
void addLook(eng::Object& car, const CarLook& look, const eng::Material& glass) {
  const CarMeshes& m = lookMeshes(look);
  meshChild(car, "body", m.body, eng::content::paintMaterial());
  meshChild(car, "glass", m.glass, glass);
  meshChild(car, "lights", m.lights, eng::content::lightMaterial());
  auto& wheels = car.add<CarWheels>();
  const float x = 0.5f * look.width - 0.5f * look.wheelWidth + 0.02f;
  const float z = 0.5f * look.wheelbase;
  const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  const glm::vec3 at[4] = {{-x, look.wheelRadius, z}, {x, look.wheelRadius, z}, {-x, look.wheelRadius, -z},
                           {x, look.wheelRadius, -z}};
  for (int i = 0; i < 4; ++i) {
    eng::Object& w = meshChild(car, names[i], m.wheel, eng::content::wheelMaterial());
    w.transform.setLocalPosition(at[i]);
    wheels.wheels[static_cast<size_t>(i)] = &w;
    wheels.rest[static_cast<size_t>(i)] = at[i];
  }
  auto& shadow = car.add<eng::BlobShadow>();
  shadow.width = look.width + 0.7f;
  shadow.length = look.length + 0.9f;
}

// The glow of the head and tail lights, where the look's light plates are
// (the plates' middles, one each side, front and back). Brighter at night.
void addLightGlow(eng::Object& car, const CarLook& look, bool night) {
  const eng::MeshData& lights = *lookMeshes(look).lights;
  glm::vec3 sum[4]{};
  int n[4]{};
  for (const glm::vec3& p : lights.positions) {
    const int i = (p.z > 0.0f ? 0 : 2) + (p.x > 0.0f ? 1 : 0);
    sum[i] += p;
    ++n[i];
  }
  auto& glow = car.createChild("LightGlow")->add<eng::SpriteSet>();
  const float strength = night ? 1.0f : 0.55f;
  for (int i = 0; i < 4; ++i) {
    if (n[i] == 0) continue;
    const bool head = i < 2;
    glm::vec3 at = sum[i] / static_cast<float>(n[i]);
    at.z += head ? 0.08f : -0.08f;
    const glm::vec4 color = head ? glm::vec4(1.0f, 0.93f, 0.75f, 0.8f * strength) : glm::vec4(1.0f, 0.08f, 0.05f, 0.9f * strength);
    glow.sprites.push_back({at, head ? 1.3f : 0.95f, color, {}});
  }
}

// Neon under the car for the city at night: a long soft glow on the road.
void addNeon(eng::Object& car, const CarLook& look, const glm::vec3& color) {
  auto& neon = car.createChild("Neon")->add<eng::SpriteSet>();
  for (float z = -0.45f * look.length; z <= 0.45f * look.length + 1e-3f; z += 0.45f * look.length / 3.0f)
    neon.sprites.push_back({{0.0f, 0.08f, z}, look.width * 1.5f, glm::vec4(color, 0.7f), {}});
}

// Tyre smoke and skid marks behind the rear wheels.
void addTyreSmoke(eng::Object& car, const CarLook& look) {
  auto& smoke = car.add<TyreSmoke>();
  eng::Object& fx = *car.createChild("TyreFx");
  auto& puffs = fx.add<eng::SpriteSet>();
  puffs.kind = eng::SpriteSet::Kind::Puff;
  puffs.worldSpace = true;
  auto& marks = fx.createChild("Marks")->add<eng::SpriteSet>();
  marks.kind = eng::SpriteSet::Kind::Mark;
  marks.worldSpace = true;
  smoke.smoke = &puffs;
  smoke.marks = &marks;
  const float x = 0.5f * look.width - 0.5f * look.wheelWidth;
  smoke.rearLeft = {-x, 0.0f, -0.5f * look.wheelbase};
  smoke.rearRight = {x, 0.0f, -0.5f * look.wheelbase};
}

void addDriver(eng::Object& car, const CarLook& look) {
  const DriverMeshes& m = driverMeshes();
  eng::Material suit;
  eng::Object& driver = *car.createChild("Driver");
  driver.tag = std::string(tags::kDriver);
  // Left-hand drive; seated so the helmet clears the roof of the lowest car.
  const float seatY = std::max(look.rideHeight + 0.1f, look.roofHeight - 0.12f - 0.8f);
  const float seatZ = 0.5f * (look.roofFront + look.roofRear) - 0.05f;
  driver.transform.setLocalPosition({-0.18f * look.width, seatY, seatZ});
  meshChild(driver, "Torso", m.torso, suit);
  eng::Object& head = meshChild(driver, "Head", m.head, suit);
  head.transform.setLocalPosition({0.0f, 0.66f, 0.02f});
  eng::Object& armR = meshChild(driver, "ArmR", m.arm, suit);
  armR.transform.setLocalPosition({0.2f, 0.42f, 0.0f});
  eng::Object& armL = meshChild(driver, "ArmL", m.arm, suit);
  armL.transform.setLocalPosition({-0.2f, 0.42f, 0.0f});
  auto& anim = driver.add<eng::Animation>();
  anim.addClip(restClip());
  anim.addClip(gearShiftClip());
  anim.clip = "normal";
}

void addExhaust(eng::Object& car, const CarLook& look) {
  eng::Object& exhaust = *car.createChild("Exhaust");
  exhaust.transform.setLocalPosition({0.0f, look.rideHeight + 0.16f, -0.5f * look.length + 0.05f});
  eng::Material fire;
  fire.unlit = true;
  fire.fog = false;
  for (float x : {-0.42f, 0.42f}) meshChild(exhaust, "Flame", flameMesh(), fire).transform.setLocalPosition({x, 0, 0});
  // The glow round the flames: a wide orange bloom and a hot blue-white core
  // at each pipe, shown and hidden with the flames.
  auto& glow = exhaust.createChild("FlameGlow")->add<eng::SpriteSet>();
  for (float x : {-0.42f, 0.42f}) {
    glow.sprites.push_back({{x, 0.0f, -0.55f}, 2.4f, {1.0f, 0.5f, 0.12f, 0.9f}, {}});
    glow.sprites.push_back({{x, 0.0f, -0.15f}, 0.9f, {0.7f, 0.85f, 1.0f, 1.0f}, {}});
  }
  exhaust.setActive(false);
  car.add<ExhaustFlame>().flame = &exhaust;
}

void addSounds(eng::Object& car, int voice, bool player) {
  auto source = [&](bool spatial) -> eng::AudioSource& {
    auto& s = car.add<eng::AudioSource>();
    s.playOnAwake = false;
    s.spatial = spatial;
    s.minDistance = 8.0f;
    return s;
  };
  auto& sounds = car.add<CarSounds>();
  sounds.voice = voice;
  sounds.heardFromCar = player;
  sounds.engineSource = &source(!player);
  sounds.screechSource = &source(!player);
  sounds.effectSource = &source(!player);
}

eng::Object& anchor(eng::Object& rig, const char* name, glm::vec3 at) {
  eng::Object& a = *rig.createChild(name);
  a.transform.setLocalPosition(at);
  return a;
}

// The camera rig on the player's car, with its intro and the chase anchors.
eng::Object& addRig(eng::Object& car, const LevelSpec& level, lookat& chase, Drifting& drift) {
  eng::Object& rig = *car.createChild(std::string(tags::kCarHiddenChild));
  rig.transform.setLocalPosition(kRigOffset);
  auto& shake = rig.add<ShakeScreen>();

  eng::Object& cam = *rig.createChild("MainCamera");
  cam.tag = std::string(tags::kMainCamera);
  cam.transform.setLocalPosition(kOriginal);
  auto& camera = cam.add<eng::Camera>();
  camera.fieldOfView = 60.0f;
  applyLevelSky(camera, level);
  cam.add<eng::LookAtFollower>().SetTarget(&car);
  cam.add<eng::AudioListener>();
  auto& blur = cam.add<eng::MotionBlurEffect>();
  auto* vc = car.get<eng::VehicleController>();
  auto& mapper = cam.add<speedMapper>();
  mapper.rc = vc;
  mapper.mb = &blur;
  auto& fov = cam.add<SpeedFov>();
  fov.rc = vc;
  fov.camera = &camera;
  fov.baseFov = camera.fieldOfView;
  cam.add<SpeedStreaks>().rc = vc;
  auto& swing = cam.add<ChaseSwing>();
  swing.car = &car;
  swing.shake = &shake;
  auto& sideShot = cam.add<ChaseSideShot>();
  sideShot.car = &car;
  sideShot.finishZ = track::kFinishLineZ;

  chase.camera = &cam;
  chase.pOriginal = &anchor(rig, "pOriginal", kOriginal);
  auto& homeward = chase.pOriginal->add<HomewardAnchor>();
  homeward.car = &car;
  homeward.outbound = kOriginal;
  // Rival dropping back: look back at the car from in front of it; rival
  // pulling ahead: look forward from behind it.
  chase.pForward = &anchor(rig, "pForward", kFront);
  chase.pBackward = &anchor(rig, "pBackward", kRear);
  // After the turn the car faces -z while the rig keeps its axes, so in
  // front and behind trade places.
  drift.pb = &anchor(rig, "pb", kRear);
  drift.pf = &anchor(rig, "pf", kFront);
  drift.cameraParent = &rig;
  drift.lkt = &chase;

  auto& animator = rig.add<eng::Animator>();
  animator.addState(kIntroState, introClip(), kIntroEndState);
  animator.addState(kIntroEndState, introEndClip());
  animator.defaultState = kIntroState;
  return rig;
}

eng::Object& carBody(eng::Engine& engine, const std::string& name, const char* tag, const eng::CarSpec& spec,
                     const glm::vec3& position) {
  eng::Object& car = engine.createObject(name);
  car.tag = tag;
  car.transform.setPosition(position);
  eng::addVehicle(car, spec);
  auto* body = car.get<eng::Rigidbody>();
  body->layer = kCarLayer;
  body->constraints = kStartLocks;
  car.add<AutoRace>();
  return car;
}

}  // namespace

eng::Object& buildPlayerCar(eng::Engine& engine, int rosterIndex, const LevelSpec& level, eng::Object* marker,
                            const glm::vec3& position) {
  const eng::CarSpec& spec = roster::spec(rosterIndex);
  // Built inactive: the car chooser activates the one the player chose.
  eng::Object& car = carBody(engine, spec.key, tags::kPlayer.data(), spec, position);
  car.setActive(false);
  auto& drift = car.add<Drifting>();
  auto& chase = car.add<lookat>();
  car.add<positionsing>().Pic = marker;

  const CarLook& look = roster::car(rosterIndex).look;
  // Lightly tinted glass on the player's car, so the driver shows inside.
  eng::Material glass = eng::content::glassMaterial();
  glass.color.w = 0.62f;
  addLook(car, look, glass);
  addLightGlow(car, look, level.number == kNeonNightLevel);
  if (level.number == kNeonNightLevel) addNeon(car, look, {0.2f, 0.75f, 1.0f});
  addTyreSmoke(car, look);
  addDriver(car, look);
  addExhaust(car, look);
  addSounds(car, rosterIndex, true);
  car.get<CarSounds>()->gradedShifts = true;  // the gauge's feel plays each change by its grade
  addRig(car, level, chase, drift);
  return car;
}

eng::Object& buildTwoPlayerCar(eng::Engine& engine, int rosterIndex, int player, const LevelSpec& /*level*/,
                               eng::Object* marker, const glm::vec3& position) {
  const eng::CarSpec& spec = roster::spec(rosterIndex);
  const bool second = player == 2;
  eng::Object& car = carBody(engine, std::string(spec.key) + (second ? "_p2" : "_p1"),
                             second ? tags::kPlayer1.data() : tags::kPlayer.data(), spec, position);
  car.setActive(false);  // the two-player car chooser activates the chosen ones
  car.get<eng::VehicleController>()->secondPlayer = second;
  car.add<positionsingmul>().Pic = marker;

  const CarLook& look = roster::car(rosterIndex).look;
  eng::Material glass = eng::content::glassMaterial();
  glass.color.w = 0.62f;
  addLook(car, look, glass);
  addDriver(car, look);
  if (second) car.child("Driver")->tag = std::string(tags::kDriver1);
  addExhaust(car, look);
  addSounds(car, rosterIndex, !second);

  // The player's name over the roof, in the player's colour.
  eng::Object& name = *car.createChild("NameLabel");
  name.transform.setLocalPosition({0.0f, look.roofHeight + 0.85f, 0.0f});
  auto& label = name.add<eng::Label3D>();
  label.characterSize = 0.42f;
  label.maxWidth = 4.0f;  // the lanes are 5 m apart: two names never meet
  label.minCharacterSize = 0.28f;
  label.color = second ? glm::vec4(0.45f, 0.8f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.72f, 0.2f, 1.0f);
  name.add<playerNameMappermul>();
  return car;
}

eng::Object& buildTwoPlayerRig(eng::Engine& engine, const LevelSpec& level, const glm::vec3& position) {
  // Named like the single player's rig: the finish line hides the leader's
  // "GameObject" child, and the finish camera takes over.
  eng::Object& rig = engine.createObject(std::string(tags::kCarHiddenChild));
  rig.transform.setPosition(position);
  auto& chase = rig.add<lookatmul>();
  rig.add<PlayerChanger>();
  rig.add<ShakeScreen>();
  rig.add<RigMount>();

  eng::Object& cam = *rig.createChild("MainCamera");
  cam.tag = std::string(tags::kMainCamera);
  cam.transform.setLocalPosition(kTwoOriginal);
  auto& camera = cam.add<eng::Camera>();
  camera.fieldOfView = 62.0f;
  applyLevelSky(camera, level);
  eng::Object& lookPoint = anchor(rig, "LookPoint", kTwoLookPoint);
  cam.add<eng::LookAtFollower>().SetTarget(&lookPoint);
  cam.add<eng::AudioListener>();
  // The speed blur follows the first player's car (the level wires it).
  cam.add<speedMapper>().mb = &cam.add<eng::MotionBlurEffect>();

  chase.camera = &cam;
  chase.pOriginal = &anchor(rig, "pOriginal", kTwoOriginal);
  chase.pForward = &anchor(rig, "pForward", kTwoBehind);
  chase.pBackward = &anchor(rig, "pBackward", kTwoAhead);

  auto& animator = rig.add<eng::Animator>();
  animator.addState(kIntroState, twoPlayerIntroClip(), kIntroEndState);
  animator.addState(kIntroEndState, twoPlayerIntroEndClip());
  animator.defaultState = kIntroState;
  return rig;
}

eng::Object& buildOpponentCar(eng::Engine& engine, const LevelSpec& level, eng::Object* marker,
                              const glm::vec3& position) {
  eng::CarSpec spec = roster::spec(level.opponentCar);
  spec.peakTorque *= level.opponentPower;
  eng::Object& car = carBody(engine, "Opponent", tags::kOpponent.data(), spec, position);
  auto* vc = car.get<eng::VehicleController>();
  vc->opponentCar = true;
  vc->autoGearbox = true;
  car.add<OpponentDrifting>();
  car.add<positionsing>().Pic = marker;
  const CarLook look = opponentLook(level);
  addLook(car, look, eng::content::glassMaterial());
  addLightGlow(car, look, level.number == kNeonNightLevel);
  if (level.number == kNeonNightLevel) addNeon(car, look, level.opponentColor);
  addTyreSmoke(car, look);
  addDriver(car, look);
  addSounds(car, level.opponentCar, false);
  // The opponent's driver is no gauge's: only the player's carries the tag.
  if (eng::Object* d = car.child("Driver")) d->tag = "Untagged";
  return car;
}

