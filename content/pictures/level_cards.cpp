#include "content/pictures/level_cards.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/meshes/scenery_mesh.h"

namespace cards {

namespace {

using eng::content::Roadside;
using eng::content::Theme;

constexpr float kHorizon = 0.50f;  // share of the height where the land meets the sky

float cover(float d, float soft = 1.0f) { return std::clamp(0.5f - d / soft, 0.0f, 1.0f); }

// A small repeatable hash for stars and windows.
float hash(float x, float y) {
  const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
  return h - std::floor(h);
}

glm::vec3 mixed(glm::vec3 a, glm::vec3 b, float t) { return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

// One picture of a level: every pixel from its place (x right, y down, in
// pixels of a kPictureWidth x kPictureHeight picture). What does not depend
// on the pixel (each roadside prop's place and size, the ridge over each
// column) is worked out once a level, by the same sums as a pixel would:
// the picture is the same to the bit, for a tenth of the work.
class LevelPainter {
 public:
  LevelPainter(const Theme& t, int level) : t_(t), seed_(static_cast<float>(level) * 1.7f) {
    const float W = kPictureWidth, H = kPictureHeight;
    const float hy = kHorizon * H;
    for (int px = 0; px < kPictureWidth; ++px) {
      const float x = static_cast<float>(px) + 0.5f;
      const float u = x / W;
      ridge_[static_cast<size_t>(px)] =
          hy - H * (0.07f + 0.05f * std::sin(u * 9.0f + seed_) + 0.03f * std::sin(u * 23.0f + seed_ * 2.0f) +
                    0.015f * std::sin(u * 61.0f + seed_));
    }
    for (int k = 0; k < 7; ++k)
      for (int side = -1; side <= 1; side += 2) {
        Prop& p = props_[static_cast<size_t>(k * 2 + (side + 1) / 2)];
        p.k = k;
        p.side = side;
        p.skip = t.roadside == Roadside::Coast && side < 0;  // the sea
        const float depth = 1.0f - static_cast<float>(k) / 7.0f * 0.9f;  // near first
        p.baseY = hy + (H - hy) * depth;
        p.scale = 0.2f + depth;
        const float half = W * (0.015f + 0.40f * depth);
        p.px = W * 0.5f + side * (half * 1.9f + 22.0f * p.scale + 8.0f * hash(k, side + seed_));
        p.cityHeight = 55.0f + 40.0f * hash(k * 3.0f, side * 7.0f + seed_);
        p.canyonHeight = 80.0f + 20.0f * std::sin(k + seed_);
      }
  }

  glm::vec3 at(int px, float x, float y) const {
    const Theme& t = t_;
    const float W = kPictureWidth, H = kPictureHeight;
    const float hy = kHorizon * H;
    glm::vec3 c;

    // Sky, and the sun or the moon with the stars.
    if (y < hy) {
      c = mixed(t.skyTop, t.skyHorizon, y / hy);
      const glm::vec2 sun(W * 0.76f, H * 0.17f);
      const float r = std::hypot(x - sun.x, y - sun.y);
      const glm::vec3 disc = t.night ? glm::vec3(0.92f, 0.94f, 1.0f) : glm::min(t.sunColor * 1.15f, glm::vec3(1.0f));
      c = mixed(c, disc, cover(r - 17.0f));
      c = mixed(c, disc, 0.35f * std::max(0.0f, 1.0f - r / 60.0f));  // the glow
      if (t.night && hash(std::floor(x / 3.0f), std::floor(y / 3.0f)) > 0.985f) c = glm::vec3(0.9f);
    } else {
      c = t.ground;
    }

    // Mountains (or, in the canyon, the far cliffs) on the horizon.
    const float ridge = ridge_[static_cast<size_t>(px)];
    if (y >= ridge && y < hy + 1.0f) {
      c = mixed(c, t.mountains, cover(ridge - y));
      if (t.snowCaps && y < ridge + 7.0f) c = mixed(c, glm::vec3(0.95f, 0.97f, 1.0f), 0.85f);
    }

    // The land: the verge beside the road, the road to the vanishing point.
    if (y >= hy) {
      const float depth = (y - hy) / (H - hy);  // 0 at the horizon, 1 at the bottom
      const float half = W * (0.015f + 0.40f * depth);
      const float dx = std::abs(x - W * 0.5f);
      c = mixed(t.ground, t.verge, cover(dx - half * 1.6f, 2.0f));
      if (Roadside::Coast == t.roadside && x < W * 0.5f - half * 1.6f) {
        // The sea on the left, bright at the horizon.
        const glm::vec3 sea = mixed(glm::vec3(0.10f, 0.38f, 0.62f), glm::vec3(0.55f, 0.8f, 0.92f), 1.0f - depth);
        c = mixed(c, sea, cover(x - (W * 0.5f - half * 2.2f), 3.0f));
      }
      const glm::vec3 asphalt = t.night ? glm::vec3(0.12f, 0.13f, 0.15f) : glm::vec3(0.24f, 0.25f, 0.27f);
      c = mixed(c, asphalt, cover(dx - half));
      // Edge lines and the dashes down the middle, closer together far away.
      const float line = std::max(0.8f, 3.0f * depth);
      c = mixed(c, glm::vec3(0.93f), cover(std::abs(dx - half * 0.92f) - line * 0.5f) * cover(dx - half));
      const float along = 1.0f / (depth + 0.08f);
      if (std::fmod(along, 1.2f) < 0.6f) c = mixed(c, glm::vec3(0.95f, 0.85f, 0.3f), cover(dx - line * 0.6f));
    }

    // The roadside: props on both sides, smaller toward the horizon.
    for (const Prop& p : props_) {
      if (p.skip) continue;
      const int k = p.k, side = p.side;
      const float scale = p.scale;
      const float lx = (x - p.px) / scale, ly = (p.baseY - y) / scale;  // prop space: up is +y
      if (ly < -2.0f || ly > 110.0f || std::abs(lx) > 60.0f) continue;
      switch (t.roadside) {
        case Roadside::Countryside: {
          const float trunk = cover(std::abs(lx) - 2.5f) * cover(ly - 14.0f) * cover(-ly);
          const float crown = cover(std::hypot(lx, ly - 24.0f) - 13.0f);
          c = mixed(c, glm::vec3(0.35f, 0.24f, 0.14f), trunk);
          c = mixed(c, t.verge * 0.75f, crown);
          break;
        }
        case Roadside::Forest:
        case Roadside::Snow: {
          const float h = 46.0f, w = 14.0f;
          const float pine = cover(std::abs(lx) - w * (1.0f - ly / h)) * cover(ly - h) * cover(2.0f - ly);
          const glm::vec3 green = t.roadside == Roadside::Snow ? glm::vec3(0.2f, 0.32f, 0.26f) : t.verge * 0.55f;
          c = mixed(c, green, pine);
          if (t.roadside == Roadside::Snow || t.snowCaps)
            c = mixed(c, glm::vec3(0.95f), pine * cover(h - 12.0f - ly) * (t.roadside == Roadside::Snow ? 1.0f : 0.0f));
          break;
        }
        case Roadside::Desert: {
          const float stem = cover(std::abs(lx) - 3.5f) * cover(ly - 34.0f) * cover(-ly);
          const float armL = cover(std::abs(lx + 8.0f) - 2.5f) * cover(ly - 26.0f) * cover(14.0f - ly);
          const float armR = cover(std::abs(lx - 8.0f) - 2.5f) * cover(ly - 22.0f) * cover(10.0f - ly);
          const float join = cover(std::abs(ly - 14.0f) - 2.5f) * cover(std::abs(lx) - 9.0f);
          c = mixed(c, glm::vec3(0.24f, 0.45f, 0.22f), std::max({stem, armL, armR, join}));
          break;
        }
        case Roadside::Coast: {
          const float trunk = cover(std::abs(lx - ly * 0.15f) - 2.0f) * cover(ly - 40.0f) * cover(-ly);
          const float leaves = cover(std::abs(ly - 40.0f + std::abs(lx - 6.0f) * 0.35f) - 3.0f) *
                               cover(std::abs(lx - 6.0f) - 16.0f);
          c = mixed(c, glm::vec3(0.45f, 0.33f, 0.2f), trunk);
          c = mixed(c, glm::vec3(0.2f, 0.5f, 0.22f), leaves);
          break;
        }
        case Roadside::City:
        case Roadside::Industrial: {
          const float h = p.cityHeight;
          const float block = cover(std::abs(lx) - 20.0f) * cover(ly - h) * cover(-ly);
          if (block <= 0.0f) break;
          glm::vec3 wall = t.roadside == Roadside::Industrial ? glm::vec3(0.42f, 0.38f, 0.34f)
                                                              : mixed(t.mountains, glm::vec3(0.3f), 0.5f);
          if (t.night) wall = glm::vec3(0.08f, 0.09f, 0.13f);
          const bool window = std::fmod(lx + 40.0f, 8.0f) < 4.0f && std::fmod(ly, 10.0f) > 5.0f && ly < h - 4.0f &&
                              std::abs(lx) < 17.0f;
          glm::vec3 col = wall;
          if (window) {
            const bool lit = hash(std::floor(lx / 8.0f) + k, std::floor(ly / 10.0f) + side) > (t.night ? 0.35f : 0.8f);
            col = lit ? (t.night ? glm::vec3(1.0f, 0.85f, 0.4f) : glm::vec3(0.75f, 0.85f, 0.95f)) : wall * 0.6f;
          }
          c = mixed(c, col, block);
          break;
        }
        case Roadside::Canyon: {
          const float h = p.canyonHeight;
          const float cliff = cover(ly - h - 6.0f * std::sin(lx * 0.3f)) * cover(-ly) * cover(std::abs(lx) - 45.0f);
          const float band = 0.85f + 0.15f * std::sin(ly * 0.5f);
          c = mixed(c, t.mountains * band, cliff);
          break;
        }
        case Roadside::Stadium: {
          const float stand = cover(ly - (30.0f - lx * 0.2f * side)) * cover(-ly) * cover(std::abs(lx) - 40.0f);
          const bool fan = hash(std::floor(lx / 3.0f) + k, std::floor(ly / 3.0f)) > 0.6f;
          c = mixed(c, fan ? glm::vec3(0.9f, 0.3f + 0.5f * hash(lx, ly), 0.2f) : glm::vec3(0.35f, 0.37f, 0.42f), stand);
          break;
        }
      }
    }
    return c;
  }

 private:
  struct Prop {
    int k = 0, side = 0;
    bool skip = false;
    float baseY = 0, scale = 0, px = 0, cityHeight = 0, canyonHeight = 0;
  };
  Theme t_;
  float seed_;
  std::array<float, kPictureWidth> ridge_{};
  std::array<Prop, 14> props_{};
};

// The padlock over a locked picture, in pixels from the picture's centre.
float padlock(float x, float y) {
  // The body: a rounded rectangle; the shackle: half a ring above it.
  const float bx = std::max(std::abs(x) - 34.0f, 0.0f), by = std::max(std::abs(y - 16.0f) - 26.0f, 0.0f);
  const float body = cover(std::hypot(bx, by) - 8.0f);
  const float ring = std::abs(std::hypot(x, y + 14.0f) - 28.0f);
  const float shackle = cover(ring - 7.0f) * (y < -6.0f ? 1.0f : 0.0f);
  return std::max(body, shackle);
}

// The locked picture of a level from its own colour: drained, darkened,
// under a padlock.
glm::vec3 lockedFrom(glm::vec3 c, float x, float y) {
  const float grey = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
  glm::vec3 out = glm::vec3(grey * 0.32f) + glm::vec3(0.02f, 0.03f, 0.06f);
  const float lock = padlock(x - kPictureWidth * 0.5f, y - kPictureHeight * 0.5f);
  out = mixed(out, glm::vec3(0.93f, 0.94f, 0.96f), lock);
  // The keyhole.
  const float hole = cover(std::hypot(x - kPictureWidth * 0.5f, y - kPictureHeight * 0.5f - 12.0f) - 6.0f);
  return mixed(out, glm::vec3(0.1f), hole);
}

// Both pictures of a level, painted a few rows at a time: ahead of the level
// select while the menus have time to spare, or all at once when it asks for
// one not yet made. The game's thread only.
class Painting {
 public:
  using Clock = std::chrono::steady_clock;
  struct Pictures {
    eng::SpritePtr open, locked;
  };

  // Paints rows of the level's pictures until `until` (at least one row);
  // true once both are made.
  bool paint(int level, const Theme& theme, Clock::time_point until) {
    Slot& slot = slots_[level];
    while (!slot.made.open) {
      if (!slot.job) slot.job = std::make_unique<Job>(theme, level);
      Job& j = *slot.job;
      const float y = static_cast<float>(j.row) + 0.5f;
      for (int px = 0; px < kPictureWidth; ++px) {
        const float x = static_cast<float>(px) + 0.5f;
        const glm::vec3 c = j.painter.at(px, x, y);
        j.open->setPixel(px, j.row, glm::vec4(c, 1.0f));
        j.locked->setPixel(px, j.row, glm::vec4(lockedFrom(c, x, y), 1.0f));
      }
      if (++j.row == kPictureHeight) {
        j.open->touch();
        j.locked->touch();
        slot.made.open = eng::makeSprite("level" + std::to_string(level), std::move(j.open));
        slot.made.locked = eng::makeSprite("locked" + std::to_string(level), std::move(j.locked));
        slot.job.reset();
        break;
      }
      if (Clock::now() >= until) return false;
    }
    return true;
  }

  void release() { slots_.clear(); }

  const Pictures& made(int level, const Theme& theme) {
    paint(level, theme, Clock::time_point::max());
    return slots_[level].made;
  }

 private:
  struct Job {
    Job(const Theme& theme, int level) : painter(theme, level) {}
    LevelPainter painter;
    eng::TexturePtr open = eng::Texture::make(kPictureWidth, kPictureHeight, eng::Texture::Format::RGBA8);
    eng::TexturePtr locked = eng::Texture::make(kPictureWidth, kPictureHeight, eng::Texture::Format::RGBA8);
    int row = 0;
  };
  struct Slot {
    Pictures made;
    std::unique_ptr<Job> job;  // while it is being painted
  };
  std::map<int, Slot> slots_;
};

Painting& painting() {
  static Painting p;
  return p;
}

}  // namespace

const eng::SpritePtr& levelPicture(int level, const Theme& theme) { return painting().made(level, theme).open; }

const eng::SpritePtr& lockedPicture(int level, const Theme& theme) { return painting().made(level, theme).locked; }

bool paintAhead(int level, const Theme& theme, std::chrono::steady_clock::time_point until) {
  return painting().paint(level, theme, until);
}

void releasePictures() { painting().release(); }

}  // namespace cards
