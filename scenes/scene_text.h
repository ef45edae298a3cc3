#pragma once
// The screens' text label: the engine's text with the game's look (bold by
// default, white, a soft drop shadow), so every screen writes the same way.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace scene {

inline const glm::vec4 kLabelShadow{0.0f, 0.0f, 0.0f, 0.7f};

eng::Text& label(eng::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                 const std::string& s, float fontSize, bool bold = true, glm::vec4 color = glm::vec4(1.0f),
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter, glm::vec4 shadow = kLabelShadow);

// The screen's key hints hide while the player plays by touch: the controls'
// badges and the plain labels that name a key (those named ...Key, and the
// menu's BackHint: "Esc / (B): back").
void hintKeysOnlyToKeyPlayers(eng::Object& canvas);

}  // namespace scene
