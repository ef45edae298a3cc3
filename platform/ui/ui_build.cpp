#include "platform/ui/ui_build.h"

#include "platform/core/engine.h"

namespace eng::ui {

namespace {
constexpr float kButtonLabelShare = 0.42f;  // label em size against the button's height
}

Object& canvas(Engine& engine, const std::string& name, int sortingOrder) {
  Object& o = engine.createObject(name);
  o.add<Canvas>().sortingOrder = sortingOrder;
  return o;
}

Object& element(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Object& o = *parent.createChild(name);
  o.add<RectTransform>().place(anchor, position, size);
  return o;
}

Object& panel(Object& parent, const std::string& name, float margin) {
  Object& o = *parent.createChild(name);
  o.add<RectTransform>().stretch(margin);
  return o;
}

Image& image(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
             glm::vec4 color, SpritePtr sprite) {
  Image& img = element(parent, name, anchor, position, size).add<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Text& text(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
           const std::string& str, float fontSize, TextAnchor alignment) {
  Text& t = element(parent, name, anchor, position, size).add<Text>();
  t.text = str;
  t.fontSize = fontSize;
  t.alignment = alignment;
  return t;
}

Button& button(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               const std::string& label, glm::vec4 color) {
  Object& o = element(parent, name, anchor, position, size);
  Button& b = o.add<Button>();
  b.color = color;
  Object& l = panel(o, "Text");
  Text& t = l.add<Text>();
  t.text = label;
  t.fontSize = size.y * kButtonLabelShare;
  t.bold = true;
  t.alignment = TextAnchor::MiddleCenter;
  t.shadow = {0.0f, 0.0f, 0.0f, 0.35f};
  // The label sits on the plate's face, above its raised edge.
  l.get<RectTransform>()->setAnchoredPosition({0.0f, Selectable::kPressDepth * 0.5f});
  return b;
}

Slider& slider(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               float value) {
  Slider& s = element(parent, name, anchor, position, size).add<Slider>();
  s.setValueWithoutNotify(value);
  return s;
}

InputField& inputField(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, int characterLimit, const std::string& placeholder) {
  InputField& f = element(parent, name, anchor, position, size).add<InputField>();
  f.characterLimit = characterLimit;
  f.placeholder = placeholder;
  f.fontSize = size.y * 0.45f;
  return f;
}

}  // namespace eng::ui
