/*
 * Expands the frame's sprite sets on the processor into world-space quads and draws them with one
 * shader program, at most one call per kind. The vertex and index vectors are shared: quads()
 * refills them for one kind and draw() uploads them before the next. Sets are held by pointer, so
 * they must outlive draw(), and they stay listed until clear(). Until build() succeeds there is no
 * vertex array and draw() returns 0.
 */
#include "platform/render/gl/sprite_batch.h"

#include <cstddef>

#include <glm/geometric.hpp>

namespace eng::gl {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// vUv runs from -1 to 1, so r is 0 at the centre and 1 at the middle of an edge; glows and puffs
// fade out by there, leaving the quad's corners empty. Fog weakens a sprite instead of tinting it:
// from 100 to 300, uFog is (100, 0.005), and at distance 200 half the strength is left.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec2 uFog;
uniform float uKind;   // 0 glow, 1 puff, 2 mark
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a;
  if (uKind < 0.5) {
    // A hot core and a wide soft halo.
    a = exp(-r * r * 9.0) * 0.85 + exp(-r * r * 2.2) * 0.35;
    a *= 1.0 - smoothstep(0.8, 1.0, r);
  } else if (uKind < 1.5) {
    a = 1.0 - smoothstep(0.25, 1.0, r);
  } else {
    vec2 q = abs(vUv);
    a = (1.0 - smoothstep(0.55, 1.0, q.x)) * (1.0 - smoothstep(0.8, 1.0, q.y));
  }
  a *= vColor.a;
  if (uFog.y > 0.0) a *= 1.0 - clamp((length(uEye - vWorld) - uFog.x) * uFog.y, 0.0, 1.0);
  // Glows are drawn with ONE, ONE: the colour times its strength is added.
  fragColor = uKind < 0.5 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

}  // namespace

bool SpriteBatch::build(std::string& error) {
  if (!program_.build("sprites", kVertex, kFragment, error)) return false;
  viewProj_ = program_.uniform("uViewProj");
  eye_ = program_.uniform("uEye");
  fog_ = program_.uniform("uFog");
  kind_ = program_.uniform("uKind");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so draw() gets the index buffer back with vao_ and
  // binds only vbo_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void SpriteBatch::release() {
  program_.release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  const GLuint buffers[] = {vbo_, ibo_};
  // build() makes both buffers together, so vbo_ answers for ibo_ too.
  if (vbo_) glDeleteBuffers(2, buffers);
  vao_ = vbo_ = ibo_ = 0;
}

void SpriteBatch::quads(SpriteSet::Kind kind, const glm::vec3& right, const glm::vec3& up) {
  vertices_.clear();
  indices_.clear();
  for (const Entry& e : sets_) {
    if (e.set->kind != kind) continue;
    for (const SpriteSet::Sprite& s : e.set->sprites) {
      if (s.color.w <= 0.0f || s.size <= 0.0f) continue;
      const glm::vec3 c = e.set->worldSpace ? s.position : glm::vec3(e.model * glm::vec4(s.position, 1.0f));
      glm::vec3 a, b;  // half extents along the quad's two axes
      const float h = 0.5f * s.size;
      if (kind == SpriteSet::Kind::Mark) {
        // A mark's along is itself a half extent: its length on the ground sets the mark's length,
        // and size just the width. A near-zero along gives a square mark pointing along +z.
        glm::vec3 along = glm::dot(s.along, s.along) > 1e-8f ? s.along : glm::vec3(0, 0, h);
        along.y = 0.0f;
        const glm::vec3 side = glm::normalize(glm::vec3(along.z, 0.0f, -along.x)) * h;
        a = side;
        b = along;
      } else {
        a = right * h;
        b = up * h;
      }
      const uint32_t base = static_cast<uint32_t>(vertices_.size());
      vertices_.push_back({c - a - b, {-1, -1}, s.color});
      vertices_.push_back({c + a - b, {1, -1}, s.color});
      vertices_.push_back({c + a + b, {1, 1}, s.color});
      vertices_.push_back({c - a + b, {-1, 1}, s.color});
      // Two triangles share the diagonal from corner 0 to corner 2; base shifts them past the
      // quads already queued.
      indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
}

int SpriteBatch::draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                      glm::vec2 fog) {
  if (sets_.empty() || !vao_) return 0;
  int calls = 0;
  program_.use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform2f(fog_, fog.x, fog.y);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Marks first (on the road), then smoke over them, then the light.
  for (SpriteSet::Kind kind : {SpriteSet::Kind::Mark, SpriteSet::Kind::Puff, SpriteSet::Kind::Glow}) {
    quads(kind, right, up);
    if (indices_.empty()) continue;
    // The alpha factors zero and one keep the target's own alpha whatever is drawn.
    if (kind == SpriteSet::Kind::Glow) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUniform1f(kind_, kind == SpriteSet::Kind::Glow ? 0.0f : kind == SpriteSet::Kind::Puff ? 1.0f : 2.0f);
    // glBufferData replaces the storage, so the draw already issued for the previous kind keeps
    // its data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  // Puts back the blending, culling and depth writes changed above; blending itself stays enabled
  // for the caller to turn off.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return calls;
}

}  // namespace eng::gl
