#pragma once
// The pieces both race HUDs (the single-player hud.cpp and the two-player
// level11_hud.cpp) are made of: a round control, a dial's needle and hub,
// the shift lights, the three shift remarks, the pause control, the progress
// bar's track, the 3-2-1 countdown, and a panel with its buttons. Each HUD
// places them for its own screen; the look and the wiring are the same.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/object.h"
#include "platform/input/keys.h"

namespace eng {
class Behaviour;
class Button;
}  // namespace eng

namespace hud {

constexpr float kDegToRad = 3.14159265f / 180.0f;
inline const glm::vec4 kWhite{1.0f};
inline const glm::vec4 kShiftColor{0.16f, 0.72f, 0.36f, 1.0f};
inline const glm::vec4 kBoostColor{0.95f, 0.42f, 0.08f, 1.0f};
inline const glm::vec4 kCalmColor{0.22f, 0.46f, 0.86f, 1.0f};
inline const glm::vec4 kGreyColor{0.36f, 0.38f, 0.42f, 1.0f};

// A round control with a key, bound by the caller to an operation at the
// moment of the press (timing counts for a gear change, a boost and a drift).
eng::Button& roundButton(eng::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                         const std::string& text, glm::vec4 color, eng::Key key);

// The needle turns about the dial's centre; its bar is drawn pointing the
// rest direction, so the needle object itself carries only the turn for the
// revs. The hub sits over it. Names: prefix + "Needle", prefix + "Hub".
eng::Object& buildNeedle(eng::Object& dial, const std::string& prefix, float length, float width, float restDeg,
                         glm::vec4 color, float hubSize);

// Two lights over a dial: both lit short of the shift window, green alone
// inside it, red alone past it.
struct ShiftLights {
  eng::Object* green = nullptr;
  eng::Object* red = nullptr;
};
ShiftLights buildShiftLights(eng::Object& gameplay, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                             glm::vec2 size, glm::vec2 barSize);

// "EARLY", "PERFECT!" and "LATE", hidden until a shift shows one.
struct Remarks {
  eng::Object* early = nullptr;
  eng::Object* perfect = nullptr;
  eng::Object* late = nullptr;
};
Remarks buildRemarks(eng::Object& gameplay, const std::string& prefix, glm::vec2 at, glm::vec2 size, float fontSize);

// The pause control top-right, bound to the manager's pause, with its keys
// written under it; returns that label.
eng::Object& buildPauseControl(eng::Object& gameplay, eng::Behaviour& manager);

// The progress bar along the top and its dark track; the markers are the caller's.
// The words on the progress bar (FINISH, TURN, YOU): a phone held sideways
// draws the HUD at a third of its size, and this is the smallest size whose
// capitals it still draws some 8 pixels tall.
constexpr float kBarLabelSize = 32.0f;
eng::Object& buildProgressTrack(eng::Object& gameplay);

// The countdown: 3, 2, 1 with the beeps, GO with the start tone at the
// moment the race manager starts the race; hidden until the manager shows it.
eng::Object& buildCountdown(eng::Object& canvas);

// A dimmed screen with a card in the middle; the dim swallows presses, so
// nothing under the panel can be pressed while it shows.
eng::Object& buildPanel(eng::Object& canvas, const std::string& name, const std::string& title, glm::vec4 accent,
                        glm::vec2 cardSize);
eng::Button& panelButton(eng::Object& panel, const std::string& name, glm::vec2 at, const std::string& text,
                         glm::vec4 color, eng::Key key, eng::Behaviour& manager, const std::string& op,
                         float width = 250.0f);
// The pause panel's RESUME, REPLAY and MENU.
void pauseButtons(eng::Object& panel, eng::Behaviour& manager);

}  // namespace hud
