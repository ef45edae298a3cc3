#pragma once
// Building screens in scene code: a canvas, then elements placed by an anchor
// of their parent (reference pixels, y up, position = offset of the
// element's matching point from the anchor).
//
//   Object& canvas = ui::canvas(engine);
//   Button& pause = ui::button(canvas, "Pause", ui::TopRight, {-40, -40}, {160, 100}, "II");
//   pause.bind(gameManager, "pause");
//   pause.key = Key::Escape;
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label3d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace eng {

class Engine;
class Object;

namespace ui {

// Anchor points of the parent (x, y from its bottom-left).
inline constexpr glm::vec2 BottomLeft{0.0f, 0.0f}, Bottom{0.5f, 0.0f}, BottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f}, Center{0.5f, 0.5f}, Right{1.0f, 0.5f};
inline constexpr glm::vec2 TopLeft{0.0f, 1.0f}, Top{0.5f, 1.0f}, TopRight{1.0f, 1.0f};

// A root object with a Canvas.
Object& canvas(Engine& engine, const std::string& name = "Canvas", int sortingOrder = 0);
// A child placed at an anchor point of its parent.
Object& element(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A child that fills its parent less a margin (panels, dimmed backgrounds).
Object& panel(Object& parent, const std::string& name, float margin = 0.0f);

Image& image(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
             glm::vec4 color = glm::vec4(1.0f), SpritePtr sprite = nullptr);
Text& text(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
           const std::string& text, float fontSize = 40.0f, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with its label on a child "Text" (bold, white, centred).
Button& button(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               const std::string& label, glm::vec4 color = Button::kDefaultColor);
Slider& slider(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               float value = 0.0f);
InputField& inputField(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, int characterLimit = 0, const std::string& placeholder = "");

}  // namespace ui
}  // namespace eng
