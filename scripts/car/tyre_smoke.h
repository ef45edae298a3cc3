#pragma once
// Tyre smoke and skid marks, on a race car: while the car slides (its tyres
// sideways to its travel, or locked by the handbrake at speed) the rear
// wheels lay dark marks on the road and puff smoke that rises, spreads and
// fades. How hard it slides (0..1) is kept for the tyre screech.
//
// The puffs' scatter comes from a generator of its own: the engine's seeded
// one belongs to the race (the camera shake), and an effect drawing from it
// would change the race.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class SpriteSet;
}

class TyreSmoke : public eng::Behaviour {
  ENG_BEHAVIOUR(TyreSmoke)

 public:
  eng::Ref<eng::SpriteSet> smoke;  // puffs, world space
  eng::Ref<eng::SpriteSet> marks;  // flat marks, world space
  glm::vec3 rearLeft{-0.8f, 0.0f, -1.3f};  // the rear tyres' contact patches, in the car's axes
  glm::vec3 rearRight{0.8f, 0.0f, -1.3f};

  static constexpr float kSlipForFull = 9.0f;      // m/s sideways for the strongest slide
  static constexpr float kSlipStart = 1.5f;        // m/s sideways before anything shows
  static constexpr float kLockedSpeedKmh = 15.0f;  // a locked wheel below this only scrubs
  static constexpr float kPuffLife = 1.6f;         // seconds
  static constexpr float kPuffsPerSecond = 38.0f;  // per wheel, at a full slide
  static constexpr float kMarkStep = 0.3f;         // metres between two marks
  static constexpr size_t kMaxMarks = 1600;
  static constexpr size_t kMaxPuffs = 400;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  // How hard the car slides, 0..1, from its sideways speed and the handbrake.
  static float slideFrom(float sidewaysMs, float speedKmh, float handbrake);
  float slide() const { return slide_; }

 private:
  struct Puff {
    glm::vec3 velocity;
    float age;
  };
  float random01();
  void emit(const glm::vec3& at, const glm::vec3& carVelocity);
  void layMark(int wheel, const glm::vec3& at);

  float slide_ = 0.0f;
  glm::vec3 lastPosition_{0.0f};
  bool havePosition_ = false;
  float owed_ = 0.0f;            // puffs due but not yet emitted
  std::vector<Puff> puffs_;       // alongside smoke->sprites
  glm::vec3 lastMark_[2]{};
  bool marking_[2] = {false, false};
  uint32_t rng_ = 0x9e3779b9u;
};
