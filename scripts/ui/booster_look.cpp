#include "scripts/ui/booster_look.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/state/tags.h"

namespace {
const char* textOf(BoosterLook::State s) {
  switch (s) {
    case BoosterLook::State::Burning: return "BURNING";
    case BoosterLook::State::Spent: return "SPENT";
    default: return "BOOST";
  }
}
}  // namespace

void BoosterLook::describe(eng::Describer& d) {
  d.field("label", label);
  d.field("fuel", fuel);
  d.field("readyMessage", readyMessage);
  d.field("state", eng::FieldRef{[this]() -> eng::Value { return std::string(textOf(state_)); },
                                 [](const eng::Value&) { return false; }});
}

void BoosterLook::start() {
  if (eng::Object* p = engine().findWithTag(tags::kPlayer)) car_ = p->get<eng::VehicleController>();
  if (car_) burnTime = car_->spec.boostTime;
  if (auto* b = object().get<eng::Button>()) readyColor_ = b->color;
  show(State::Ready);
  if (readyMessage) readyMessage->setActive(true);
}

void BoosterLook::show(State s) {
  state_ = s;
  since_ = 0.0f;
  if (auto* b = object().get<eng::Button>())
    b->color = s == State::Burning ? burningColor : s == State::Spent ? spentColor : readyColor_;
  if (label) label->text = textOf(s);
  if (fuel) fuel->setActive(s == State::Burning);
}

void BoosterLook::update() {
  const bool burning = car_ && car_->isBoosting();
  since_ += engine().time.deltaTime();
  if (burning && state_ != State::Burning) show(State::Burning);
  else if (!burning && state_ == State::Burning) show(State::Spent);
  else if (state_ == State::Spent && since_ >= kSpentFor) show(State::Ready);
  if (state_ == State::Burning && fuel)
    fuel->transform.setLocalScale({std::clamp(1.0f - since_ / burnTime, 0.0f, 1.0f), 1.0f, 1.0f});
}
