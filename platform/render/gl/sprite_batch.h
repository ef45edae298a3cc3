#pragma once
// The renderer's sprite pass: every SpriteSet of the frame turned into quads
// (facing the camera, or flat on the ground for marks) and drawn in three
// batches: marks and puffs blended, then glows added. Depth is tested but
// never written, so sprites sit in the scene without hiding each other.
#include <string>
#include <vector>

#include "platform/render/gl/gl.h"
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl/program.h"
#include "platform/render/sprite_set.h"

namespace eng::gl {

class SpriteBatch {
 public:
  bool build(std::string& error);
  void release();

  void clear() { sets_.clear(); }
  void add(const SpriteSet& set, const glm::mat4& model) { sets_.push_back({&set, model}); }
  bool empty() const { return sets_.empty(); }
  // Draws into the bound target; fog is (start, 1 / (end - start)), 0 in y for none.
  int draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
           glm::vec2 fog);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;  // -1..1 across the sprite
    glm::vec4 color;
  };
  struct Entry {
    const SpriteSet* set;
    glm::mat4 model;
  };
  void quads(SpriteSet::Kind kind, const glm::vec3& right, const glm::vec3& up);

  Program program_;
  GLint viewProj_ = -1, eye_ = -1, fog_ = -1, kind_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<Entry> sets_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace eng::gl
