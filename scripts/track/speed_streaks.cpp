/*
 * Keeps a list of streaks that update moves, drops and refills, and that an overlay callback
 * draws. The car's speed becomes a strength from 0 to 1, which sets how many streaks there are and
 * how fast, long, wide and opaque they look. update writes the list and the strength; draw only
 * reads them. The overlay is added from start or a later update and removed in destroyed.
 */
#include "scripts/track/speed_streaks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/render/draw2d.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kFullKmh = 320.0f;
constexpr float kInner = 0.55f;  // streaks live outside this share of the half diagonal
constexpr int kUnderTheHud = -10;  // overlay order: before the UI canvas draws
}  // namespace

void SpeedStreaks::describe(eng::Describer& d) {
  d.field("rc", rc);
  d.field("count", eng::FieldRef{[this]() -> eng::Value { return count(); }, [](const eng::Value&) { return false; }});
}

float SpeedStreaks::strength(float speedKmh) {
  return std::clamp((speedKmh - kFromKmh) / (kFullKmh - kFromKmh), 0.0f, 1.0f);
}

// A xorshift step; the state must not be zero, since zero would stay zero. The top 24 bits fit a
// float exactly, so the result is at least 0 and below 1.
float SpeedStreaks::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void SpeedStreaks::start() { attach(); }

void SpeedStreaks::attach() {
  // Only a windowed run draws; a headless one has no renderer and makes none.
  if (overlay_) return;
  if (auto* r = engine().findSubsystem<eng::Renderer>())
    overlay_ = r->addOverlay(
        [self = eng::Ref<SpeedStreaks>(this)](eng::Draw2D& d) {
          if (const SpeedStreaks* s = self.get()) s->draw(d);
        },
        kUnderTheHud);
}

void SpeedStreaks::destroyed() {
  if (overlay_)
    if (auto* r = engine().findSubsystem<eng::Renderer>()) r->removeOverlay(overlay_);
  overlay_ = 0;
}

void SpeedStreaks::update() {
  attach();  // a renderer may come after the start (a window opened mid-race)
  const float dt = engine().time.deltaTime();
  // With time stopped the list and strength stay as they were, and draw can go on showing them.
  if (dt <= 0.0f) return;
  strength_ = rc && isActiveAndEnabled() ? strength(rc->speedKmh) : 0.0f;
  // At 260 km/h the strength is 0.5, so 14 streaks are wanted.
  const int wanted = static_cast<int>(std::lround(strength_ * kMaxStreaks));
  for (Streak& s : streaks_) s.distance += s.speed * dt * (0.6f + strength_);
  streaks_.erase(std::remove_if(streaks_.begin(), streaks_.end(), [](const Streak& s) { return s.distance > 1.1f; }),
                 streaks_.end());
  while (static_cast<int>(streaks_.size()) < wanted)
    streaks_.push_back({random01() * kTwoPi, kInner + random01() * 0.4f, 1.4f + random01() * 1.2f});
  // When the car slows, the excess is cut from the end of the list, where the newest streaks are.
  if (static_cast<int>(streaks_.size()) > wanted) streaks_.resize(static_cast<size_t>(wanted));
}

void SpeedStreaks::draw(eng::Draw2D& d) const {
  if (streaks_.empty() || !isActiveAndEnabled()) return;
  const glm::vec2 size = d.size();
  const glm::vec2 centre = size * 0.5f;
  const float half = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
  for (const Streak& s : streaks_) {
    const glm::vec2 dir(std::cos(s.angle), std::sin(s.angle));
    const float len = half * (0.06f + 0.12f * strength_);
    const glm::vec2 a = centre + dir * (half * s.distance);
    // Opacity climbs from 0 at distance 0.55 to full at 0.7, so streaks born near the inner edge
    // fade in.
    const float fade = std::clamp((s.distance - kInner) / 0.15f, 0.0f, 1.0f);
    d.line(a, a + dir * len, 2.0f + 2.0f * strength_, {1.0f, 1.0f, 1.0f, 0.35f * fade * (0.4f + 0.6f * strength_)});
  }
}
