#include "scripts/car/tyre_smoke.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_set.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {
const glm::vec4 kSmoke{0.86f, 0.86f, 0.88f, 0.62f};
const glm::vec4 kMark{0.04f, 0.04f, 0.045f, 0.6f};
constexpr float kMarkWidth = 0.27f;
constexpr float kPuffSize = 0.7f;
constexpr float kPuffGrowth = 2.4f;  // metres of size per second
}  // namespace

void TyreSmoke::describe(eng::Describer& d) {
  d.field("smoke", smoke);
  d.field("marks", marks);
  d.field("rearLeft", rearLeft);
  d.field("rearRight", rearRight);
  d.field("slide", slide_);
}

void TyreSmoke::start() { rng_ ^= static_cast<uint32_t>(object().name.size()) * 2654435761u; }

float TyreSmoke::slideFrom(float sidewaysMs, float speedKmh, float handbrake) {
  float s = std::clamp((std::fabs(sidewaysMs) - kSlipStart) / (kSlipForFull - kSlipStart), 0.0f, 1.0f);
  if (handbrake > 0.5f && speedKmh > kLockedSpeedKmh) s = std::max(s, std::min(1.0f, speedKmh / 90.0f));
  return s;
}

float TyreSmoke::random01() {
  rng_ = rng_ * 1664525u + 1013904223u;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void TyreSmoke::emit(const glm::vec3& at, const glm::vec3& carVelocity) {
  eng::SpriteSet* set = smoke.get();
  if (!set || set->sprites.size() >= kMaxPuffs) return;
  const glm::vec3 scatter(random01() - 0.5f, random01() * 0.6f, random01() - 0.5f);
  set->sprites.push_back({at + glm::vec3(0.0f, 0.25f, 0.0f) + scatter * 0.3f, kPuffSize, kSmoke, {}});
  // Smoke is left behind: it keeps a little of the car's speed, rises and spreads.
  puffs_.push_back({carVelocity * 0.25f + glm::vec3(scatter.x * 1.6f, 0.9f + scatter.y, scatter.z * 1.6f), 0.0f});
}

void TyreSmoke::layMark(int wheel, const glm::vec3& at) {
  eng::SpriteSet* set = marks.get();
  if (!set) return;
  const glm::vec3 ground(at.x, 0.03f, at.z);
  if (!marking_[wheel]) {
    marking_[wheel] = true;
    lastMark_[wheel] = ground;
    return;
  }
  const glm::vec3 step = ground - lastMark_[wheel];
  if (glm::length(step) < kMarkStep) return;
  if (set->sprites.size() >= kMaxMarks) set->sprites.erase(set->sprites.begin(), set->sprites.begin() + 64);
  // One patch from the last mark to here, a little longer so the patches join.
  set->sprites.push_back({lastMark_[wheel] + step * 0.5f, kMarkWidth * 2.0f, kMark, step * 0.5f * 1.15f});
  lastMark_[wheel] = ground;
}

void TyreSmoke::update() {
  const float dt = engine().time.deltaTime();
  if (dt <= 0.0f) return;  // frozen: the smoke hangs where it is
  const eng::Transform& t = transform();
  const glm::vec3 position = t.position();
  const glm::vec3 velocity = havePosition_ ? (position - lastPosition_) / dt : glm::vec3(0.0f);
  lastPosition_ = position;
  havePosition_ = true;

  auto* vc = object().get<eng::VehicleController>();
  const float sideways = glm::dot(velocity, t.right());
  slide_ = vc ? slideFrom(sideways, vc->speedKmh, vc->handbrake) : 0.0f;

  // The puffs already out.
  if (eng::SpriteSet* set = smoke.get()) {
    size_t keep = 0;
    for (size_t i = 0; i < puffs_.size() && i < set->sprites.size(); ++i) {
      Puff p = puffs_[i];
      eng::SpriteSet::Sprite s = set->sprites[i];
      p.age += dt;
      if (p.age >= kPuffLife) continue;
      p.velocity *= std::max(0.0f, 1.0f - 1.8f * dt);  // the air slows it
      s.position += p.velocity * dt;
      s.size += kPuffGrowth * dt;
      s.color.w = kSmoke.w * (1.0f - p.age / kPuffLife);
      puffs_[keep] = p;
      set->sprites[keep] = s;
      ++keep;
    }
    puffs_.resize(keep);
    set->sprites.resize(keep);
  }

  const glm::vec3 wheels[2] = {t.transformPoint(rearLeft), t.transformPoint(rearRight)};
  if (slide_ <= 0.0f) {
    marking_[0] = marking_[1] = false;
    owed_ = 0.0f;
    return;
  }
  for (int w = 0; w < 2; ++w) layMark(w, wheels[w]);
  owed_ += kPuffsPerSecond * slide_ * dt;
  while (owed_ >= 1.0f) {
    owed_ -= 1.0f;
    for (const glm::vec3& at : wheels) emit(at, velocity);
  }
}
