#pragma once
// Soft round sprites drawn after the scene's surfaces: glows round the
// bright parts (lights, flames, neon), which add light to what is behind
// them, and puffs of smoke or flat marks on the ground, which blend over it.
// A set is plain data that behaviours fill each frame or once; the renderer
// batches every set of one kind into one draw. A glow is the game's stand-in
// for a full bloom pass: it costs a few quads rather than a chain of
// full-screen blurs, and it only lights what is meant to glow.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"

namespace eng {

class SpriteSet : public Behaviour {
  ENG_BEHAVIOUR(SpriteSet)

 public:
  enum class Kind {
    Glow,  // added light, a hot core fading out round it, facing the camera
    Puff,  // blended, a soft disc facing the camera (smoke)
    Mark,  // blended, a soft-edged patch lying flat on the ground (skid marks)
  };
  // One of the set's sprites. Its own name within the set: eng::Sprite is
  // the picture an Image shows.
  struct Sprite {
    glm::vec3 position{0.0f};
    float size = 1.0f;      // metres across
    glm::vec4 color{1.0f};  // alpha scales the whole sprite
    glm::vec3 along{0.0f};  // flat marks only: the mark's length axis (zero: square)
  };

  Kind kind = Kind::Glow;
  bool worldSpace = false;  // positions in world space; else in the object's own axes
  std::vector<Sprite> sprites;

  void describe(Describer& d) override;
};

}  // namespace eng
