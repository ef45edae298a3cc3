#pragma once
// Speed streaks, on the chase camera: above 200 km/h thin bright lines race
// outward at the edges of the screen, more and longer the faster the car,
// under the HUD. The streaks' places come from a generator of their own, not
// the race's.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Draw2D;
class VehicleController;
}  // namespace eng

class SpeedStreaks : public eng::Behaviour {
  ENG_BEHAVIOUR(SpeedStreaks)

 public:
  static constexpr float kFromKmh = 200.0f;
  static constexpr int kMaxStreaks = 28;
  eng::Ref<eng::VehicleController> rc;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;
  void destroyed() override;

  // 0 at or below 200 km/h, rising to 1 at 320.
  static float strength(float speedKmh);
  int count() const { return static_cast<int>(streaks_.size()); }

 private:
  struct Streak {
    float angle;     // round the screen's centre, radians
    float distance;  // from the centre, share of the half diagonal
    float speed;
  };
  float random01();
  void attach();
  void draw(eng::Draw2D& d) const;

  std::vector<Streak> streaks_;
  float strength_ = 0.0f;
  uint32_t rng_ = 0x2545f491u;
  int overlay_ = 0;
};
