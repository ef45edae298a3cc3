#pragma once
// A UI element's rectangle inside its parent's, in reference pixels of the
// 1920x1080 canvas, y up.
//
// Anchors pick a point or an area of the parent's rectangle (0..1 on each
// axis); the size is the anchors' span of the parent plus sizeDelta; the pivot
// is the point of the element (0..1) that sits at the anchor point. The
// element's offset from its anchor point is the object's local position (x,
// y): that way the game's behaviours slide markers and cards by writing
// transform.localPosition, turn needles by the local z angle and pulse labels
// by the local scale, and the layout follows. We chose this over a separate
// anchoredPosition field: two sources for one position would drift apart.
//
// An object under a canvas without a RectTransform fills its parent.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"

namespace eng {

class RectTransform : public Behaviour {
  ENG_BEHAVIOUR(RectTransform)

 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 p);
  // Anchors and pivot at one point of the parent, a fixed size there.
  void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Fills the parent, less a margin on every side.
  void stretch(float margin = 0.0f);
};

// Where an element is on the screen: its rectangle in its own local units
// (origin at the pivot, y up) and the matrix from there to screen pixels
// (origin top-left, y down).
struct UiRect {
  glm::mat4 toScreen{1.0f};
  glm::vec2 min{0.0f}, max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 screenPoint(glm::vec2 local) const;
  glm::vec2 screenCenter() const { return screenPoint((min + max) * 0.5f); }
  // Screen corners clockwise from the top-left: top-left, top-right,
  // bottom-right, bottom-left as the element sees them.
  void corners(glm::vec2 out[4]) const;
  // Local point under a screen point; false when the element is turned
  // edge-on (nothing to hit).
  bool toLocal(glm::vec2 screen, glm::vec2& local) const;
  bool contains(glm::vec2 screen) const;
  // Pixels per local unit along the element's own y axis (text sizes).
  float pixelsPerUnit() const;
  // Unturned, unmirrored: text can sit on whole pixels.
  bool axisAligned() const;

  // The rectangle of a child with this transform (nullptr: fills this one).
  UiRect child(const RectTransform* rt, const glm::mat4& localTransform) const;
};

}  // namespace eng
