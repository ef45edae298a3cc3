#pragma once
// Far meshes hidden behind nearer ones, left out on a CPU rasteriser. Each
// frame, after the opaque pass, the box around every far, heavy mesh in view
// is drawn invisibly with a query of whether any of it passed the depth
// test; the next frame leaves out those whose box was hidden. The rasteriser
// sets up every corner of a mesh before its depth test throws the pixels
// away: in the drift turn, the camera facing the buildings beside the road,
// the far city behind them is two fifths of the frame's triangles.
//
// The answer is a frame old, so each box is grown by a share of its distance
// (what a frame's travel may uncover behind a near building); a mesh not
// asked about last frame (new in view, a new scene, moved) is drawn.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl/gl.h"
#include "platform/render/gl/program.h"

namespace eng::gl {

class Occlusion {
 public:
  // Meshes nearer than this (metres, nearest point) or lighter than this
  // (triangles) are always drawn: near ones are the occluders, light ones
  // cost less than their question.
  static constexpr float kFrom = 120.0f;
  static constexpr long kHeavy = 1500;

  struct Question {
    const void* key;  // one per drawn thing, stable while it lives
    glm::vec3 center, halfExtent;
    float distance;   // from the eye to the nearest point of the box
  };

  Occlusion() = default;
  ~Occlusion();
  Occlusion(const Occlusion&) = delete;
  Occlusion& operator=(const Occlusion&) = delete;

  bool build(std::string& error);
  void release();

  // Reads, without waiting, the answers to last frame's questions; one not
  // answered yet counts as seen. Once a frame, before hidden(); the answers
  // stand until the next call.
  void collectAnswers();
  // Whether the thing was hidden at last frame's answer, with the same box.
  bool hidden(const Question& q) const;
  // This frame's questions, asked after the opaque pass with its depth
  // buffer bound and back faces culled; what is not asked about is forgotten. An eye inside a
  // grown box means seen, without asking.
  void ask(const std::vector<Question>& questions, const glm::vec3& eye, const glm::mat4& viewProj);

 private:
  struct Entry {
    GLuint query = 0;
    glm::vec3 center{0.0f}, halfExtent{0.0f};
    bool asked = false;    // in this frame's questions
    bool pending = false;  // a question awaits its answer
    bool hidden = false;   // the answer in force this frame
  };
  std::unordered_map<const void*, Entry> entries_;
  std::vector<GLuint> spare_;
  Program program_;
  GLint viewProj_ = -1, center_ = -1, half_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace eng::gl
