#include "scenes/scene_text.h"

#include <string_view>

#include "scripts/ui/key_hints.h"

#include "platform/ui/ui_build.h"

namespace scene {

eng::Text& label(eng::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                 const std::string& s, float fontSize, bool bold, glm::vec4 color, eng::TextAnchor align,
                 glm::vec4 shadow) {
  eng::Text& t = eng::ui::text(parent, name, anchor, at, size, s, fontSize, align);
  t.bold = bold;
  t.color = color;
  t.shadow = shadow;
  return t;
}

}  // namespace scene

namespace scene {

void hintKeysOnlyToKeyPlayers(eng::Object& canvas) {
  KeyHints& hints = canvas.add<KeyHints>();
  for (eng::Text* t : canvas.getAllInChildren<eng::Text>(true)) {
    const std::string& name = t->object().name;
    auto endsWith = [&](std::string_view tail) {
      return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("Key") || name == "BackHint") hints.keyLabels.emplace_back(&t->object());
  }
}

}  // namespace scene
