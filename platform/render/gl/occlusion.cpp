#include "platform/render/gl/occlusion.h"

#include <glm/common.hpp>

namespace eng::gl {

namespace {

// A box is grown by this share of its distance before it is asked about:
// a frame's travel of a couple of metres past a building 25 m away uncovers
// about that much of what lies behind it.
constexpr float kGrow = 0.08f;

constexpr const char* kBoxVertex = R"(
layout(location = 0) in vec3 aCorner;
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform vec3 uHalf;
void main() { gl_Position = uViewProj * vec4(uCenter + aCorner * uHalf, 1.0); }
)";

// Nothing is written (the colour and depth masks are off); the query counts.
constexpr const char* kBoxFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

}  // namespace

Occlusion::~Occlusion() { release(); }

bool Occlusion::build(std::string& error) {
  if (!program_.build("occlusion", kBoxVertex, kBoxFragment, error)) return false;
  viewProj_ = program_.uniform("uViewProj");
  center_ = program_.uniform("uCenter");
  half_ = program_.uniform("uHalf");
  const float corners[] = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
  // Wound like the meshes' outer faces, so that with back faces culled only
  // the sides turned to the eye are drawn: each pixel of the box once.
  const GLubyte faces[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 5, 4, 0, 1, 5,
                           3, 6, 2, 3, 7, 6, 0, 7, 3, 0, 4, 7, 1, 6, 5, 1, 2, 6};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof faces, faces, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

void Occlusion::release() {
  for (auto& [key, e] : entries_) spare_.push_back(e.query);
  entries_.clear();
  if (!spare_.empty()) glDeleteQueries(static_cast<GLsizei>(spare_.size()), spare_.data());
  spare_.clear();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  program_.release();
}

void Occlusion::collectAnswers() {
  for (auto& [key, e] : entries_) {
    e.hidden = false;
    if (!e.pending) continue;  // seen from inside its box: not asked
    e.pending = false;
    GLuint available = 0;
    glGetQueryObjectuiv(e.query, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) continue;
    GLuint passed = 0;
    glGetQueryObjectuiv(e.query, GL_QUERY_RESULT, &passed);
    e.hidden = passed == 0;
  }
}

bool Occlusion::hidden(const Question& q) const {
  auto it = entries_.find(q.key);
  return it != entries_.end() && it->second.hidden && it->second.center == q.center &&
         it->second.halfExtent == q.halfExtent;
}

void Occlusion::ask(const std::vector<Question>& questions, const glm::vec3& eye, const glm::mat4& viewProj) {
  for (auto& [key, e] : entries_) e.asked = false;
  bool stateSet = false;
  for (const Question& q : questions) {
    Entry& e = entries_[q.key];
    e.asked = true;
    // The answer in force stays until the next frame collects the new one
    // (a frame drawn again for a screenshot leaves out the same meshes).
    e.center = q.center;
    e.halfExtent = q.halfExtent;
    e.pending = false;
    const glm::vec3 grown = q.halfExtent + glm::vec3(kGrow * q.distance);
    if (glm::all(glm::lessThan(glm::abs(eye - q.center), grown))) continue;  // seen from inside
    if (!e.query) {
      if (!spare_.empty()) {
        e.query = spare_.back();
        spare_.pop_back();
      } else {
        glGenQueries(1, &e.query);
      }
    }
    if (!stateSet) {
      program_.use();
      glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
      glBindVertexArray(vao_);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_FALSE);
      stateSet = true;
    }
    glUniform3f(center_, q.center.x, q.center.y, q.center.z);
    glUniform3f(half_, grown.x, grown.y, grown.z);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, e.query);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    e.pending = true;
  }
  if (stateSet) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.asked) {
      ++it;
      continue;
    }
    if (it->second.query) spare_.push_back(it->second.query);
    it = entries_.erase(it);
  }
}

}  // namespace eng::gl
