#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace eng {

HandlingPreset VehicleController::handlingPreset = HandlingPreset::Fun;

namespace {

// The global preset as a static the script can read ("VehicleController.handlingPreset")
// and tests put back to Fun.
void describeStatics(Describer& d) {
  d.field("handlingPreset", FieldRef{[]() -> Value { return static_cast<int>(VehicleController::handlingPreset); },
                                     [](const Value& v) {
                                       const int* i = std::get_if<int>(&v);
                                       if (!i || *i < 0 || *i > 4) return false;
                                       VehicleController::handlingPreset = static_cast<HandlingPreset>(*i);
                                       return true;
                                     }});
}

// The enabled controllers of one engine, for the needles and the on-screen
// controls. A subsystem so that each engine has its own list.
class VehicleRegistry : public Subsystem {
 public:
  explicit VehicleRegistry(Engine&) {}
  std::vector<VehicleController*> cars;
};

}  // namespace

ENG_STATICS(VehicleController, describeStatics);

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

std::vector<VehicleController*> VehicleController::all(Engine& engine) {
  if (auto* r = engine.findSubsystem<VehicleRegistry>()) return r->cars;
  return {};
}

void VehicleController::describe(Describer& d) {
  d.field("throttle", throttle);
  d.field("brake", brake);
  d.field("handbrake", handbrake);
  d.field("steer", steer);
  d.field("gear", gear);
  d.field("isShifting", isShifting);
  d.field("shiftLoss", shiftLoss);
  d.field("autoGearbox", autoGearbox);
  d.field("speedKmh", speedKmh);
  d.field("rpm", rpm);
  d.field("opponentCar", opponentCar);
  d.field("secondPlayer", secondPlayer);
  d.op("shiftUp", &VehicleController::shiftUp);
  d.op("applyHandlingPreset", &VehicleController::applyHandlingPreset);
  d.op("boost", [this] { boost(); });
}

VehicleModel& VehicleController::model() {
  if (!model_) {
    model_ = std::make_unique<VehicleModel>(spec);
    model_->setGear(gear);
    publishedGear_ = model_->gear();
  }
  return *model_;
}

void VehicleController::setSpec(const CarSpec& s) {
  spec = s;
  const HandlingPreset keep = model_ ? model_->handling() : HandlingPreset::Fun;
  model_.reset();
  model().setHandling(keep);
  configureBody();
}

HandlingPreset VehicleController::handling() const { return model_ ? model_->handling() : HandlingPreset::Fun; }

void VehicleController::created() {
  // Every car starts on the package's default, Fun, whatever the global
  // preset was left at; applyHandlingPreset is how a car takes the global.
  model().setHandling(HandlingPreset::Fun);
}

void VehicleController::enabled() {
  auto& cars = engine().subsystem<VehicleRegistry>().cars;
  if (std::find(cars.begin(), cars.end(), this) == cars.end()) cars.push_back(this);
  PhysicsWorld::of(engine()).addStepListener(this);
}

void VehicleController::disabled() {
  if (auto* r = engine().findSubsystem<VehicleRegistry>())
    r->cars.erase(std::remove(r->cars.begin(), r->cars.end(), this), r->cars.end());
  if (auto* w = PhysicsWorld::find(engine())) w->removeStepListener(this);
}

void VehicleController::start() {
  if (opponentCar) autoGearbox = true;
  if (model_ && !(model_->spec() == spec)) {
    // The spec was written after creation: rebuild, keeping the preset.
    const HandlingPreset keep = model_->handling();
    model_.reset();
    model().setHandling(keep);
  }
  configureBody();
  if (!body_) Log::error("VehicleController on '" + object().name + "' needs a Rigidbody on the same object");
}

// The body must be the model's: its mass, centre of mass and inertia, and
// no damping of Bullet's own (the model has its drag and rolling losses).
void VehicleController::configureBody() {
  body_ = object().get<Rigidbody>();
  if (!body_) return;
  VehicleModel& m = model();
  body_->mass = m.mass();
  body_->centerOfMass = m.centerOfMass();
  body_->setInertiaTensor(m.inertia());
  body_->drag = 0.0f;
  body_->angularDrag = 0.0f;
}

void VehicleController::shiftUp() {
  // A gear or gearbox written earlier in this frame (the drift puts first in)
  // counts from that moment, not from the next physics step.
  takeGearboxWrites();
  if (!model().shiftUp()) return;
  publish();
}

void VehicleController::takeGearboxWrites() {
  VehicleModel& m = model();
  if (gear != publishedGear_) {
    m.setGear(gear);
    publishedGear_ = m.gear();
  }
  m.autoGearbox = autoGearbox;
}

void VehicleController::applyHandlingPreset() { model().setHandling(handlingPreset); }

bool VehicleController::boost() { return model().boost(); }

bool VehicleController::isBoosting() const { return model_ && model_->boosting(); }

void VehicleController::publish() {
  const VehicleModel& m = *model_;
  gear = publishedGear_ = m.gear();
  isShifting = m.shifting();
  shiftLoss = m.lastShiftLoss();
  rpm = m.rpm();
  speedKmh = m.speedKmh();
}

void VehicleController::prePhysicsStep(float dt) {
  if (!body_ || !body_->inWorld() || !body_->bulletBody()) return;
  VehicleModel& m = model();
  takeGearboxWrites();
  m.throttle = throttle;
  m.brake = brake;
  m.handbrake = handbrake;
  m.steer = steer;
  m.autoGearbox = autoGearbox;
  PhysicsWorld& w = PhysicsWorld::of(engine());
  m.step(*body_->bulletBody(), w.bullet(), w.layerMask(body_->layer), dt);
  publish();
}

void VehicleController::update() {
  if (!model_) return;
  const ObjectRef* refs[VehicleModel::kWheels] = {&wheelFL, &wheelFR, &wheelRL, &wheelRR};
  for (int i = 0; i < VehicleModel::kWheels; ++i) {
    Object* o = refs[i]->get();
    if (!o) continue;
    const VehicleModel::WheelState& w = model_->wheel(i);
    o->transform.setLocalPosition(w.center);
    o->transform.setLocalEulerAngles(glm::vec3(w.spinDeg, w.steerDeg, 0.0f));
  }
}

VehicleController& addVehicle(Object& car, const CarSpec& spec) {
  auto& body = car.add<Rigidbody>();
  body.mass = spec.mass;
  auto& box = car.add<BoxCollider>();
  box.size = spec.bodySize;
  // The box rides clear of the road; the wheels carry the car.
  constexpr float kGroundClearance = 0.2f;
  box.center = glm::vec3(0.0f, kGroundClearance + spec.bodySize.y * 0.5f, 0.0f);
  auto& vc = car.add<VehicleController>();
  vc.setSpec(spec);
  return vc;
}

}  // namespace eng
