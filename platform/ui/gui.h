#pragma once
// The immediate-mode GUI: called from a behaviour's gui() step, it draws this
// frame only, over the screen's UI. Rectangles are screen pixels with the
// origin at the top-left corner.
//
//   void gui() override { eng::gui::label({w - 100.0f, 10, 150, 20}, fps); }
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/ui/ui_draw.h"

namespace eng::gui {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct Style {
  float fontSize = 16.0f;  // pixels
  glm::vec4 color{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.7f};  // keeps a label readable over any scene
};

void label(const Rect& rect, std::string_view text, const Style& style = {});

}  // namespace eng::gui
