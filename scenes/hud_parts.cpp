#include "scenes/hud_parts.h"

#include <algorithm>
#include <memory>

#include "content/audio/sounds.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"
#include "scenes/scene_text.h"
#include "scripts/race/race_flow.h"
#include "scripts/track/progress_bar.h"
#include "scripts/state/sound.h"

namespace hud {

namespace ui = eng::ui;
using eng::Key;
using eng::Object;
using scene::label;

namespace {

constexpr const char* kCountNames[4] = {"3", "2", "1", "GO"};

// The beeps a second apart before the start, the start tone with GO.
eng::AnimationClipPtr countdownClip() {
  static const eng::AnimationClipPtr c = [] {
    auto clip = std::make_shared<eng::AnimationClip>("count", eng::WrapMode::Once);
    const glm::vec3 off(0.0f), big(1.35f), on(1.0f);
    for (int i = 0; i < 4; ++i) {
      const float t = race_flow::kCountdownTime - 3.0f + static_cast<float>(i);
      const float end = i == 3 ? t + 1.2f : t + 0.9f;
      clip->scale(kCountNames[i], {{0.0f, off}, {t - 0.01f, off}, {t, big}, {t + 0.15f, on}, {end, on}, {end + 0.01f, off}});
    }
    return clip;
  }();
  return c;
}

}  // namespace

eng::Button& roundButton(Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                         const std::string& text, glm::vec4 color, Key key) {
  eng::Button& b = ui::button(parent, name, anchor, at, size, text, color);
  b.cornerRadius = std::min(size.x, size.y) * 0.5f;
  b.key = key;
  return b;
}

Object& buildNeedle(Object& dial, const std::string& prefix, float length, float width, float restDeg,
                    glm::vec4 color, float hubSize) {
  Object& needle = ui::element(dial, prefix + "Needle", ui::Center, {0, 0}, {10, 10});
  Object& bar = *needle.createChild("Bar");
  auto& rt = bar.add<eng::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.pivot = {0.1f, 0.5f};
  rt.sizeDelta = {length, width};
  bar.transform.setLocalEulerAngles({0.0f, 0.0f, restDeg});
  auto& barImage = bar.add<eng::Image>();
  barImage.color = color;
  barImage.cornerRadius = width * 0.5f;
  barImage.raycastTarget = false;
  eng::Image& hub = ui::image(dial, prefix + "Hub", ui::Center, {0, 0}, {hubSize, hubSize}, {0.85f, 0.86f, 0.9f, 1.0f});
  hub.cornerRadius = hubSize * 0.5f;
  hub.raycastTarget = false;
  return needle;
}

ShiftLights buildShiftLights(Object& gameplay, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                             glm::vec2 size, glm::vec2 barSize) {
  Object& lights = ui::element(gameplay, name, anchor, at, size);
  eng::Image& green = ui::image(lights, "GreenBar", ui::Left, {0, 0}, barSize, {0.2f, 0.95f, 0.35f, 1.0f});
  green.cornerRadius = barSize.y * 0.5f;
  eng::Image& red = ui::image(lights, "RedBar", ui::Right, {0, 0}, barSize, {1.0f, 0.2f, 0.15f, 1.0f});
  red.cornerRadius = barSize.y * 0.5f;
  return {&green.object(), &red.object()};
}

Remarks buildRemarks(Object& gameplay, const std::string& prefix, glm::vec2 at, glm::vec2 size, float fontSize) {
  auto remark = [&](const char* name, const char* text, glm::vec4 color) {
    eng::Text& t = label(gameplay, prefix + name, ui::Center, at, size, text, fontSize, true, color);
    t.object().setActive(false);
    return &t.object();
  };
  Remarks r;
  r.early = remark("Early", "EARLY", {1.0f, 0.66f, 0.12f, 1.0f});
  r.perfect = remark("Perfect", "PERFECT!", {0.3f, 1.0f, 0.45f, 1.0f});
  r.late = remark("Late", "LATE", {1.0f, 0.28f, 0.22f, 1.0f});
  return r;
}

Object& buildPauseControl(Object& gameplay, eng::Behaviour& manager) {
  eng::Button& pauseButton =
      roundButton(gameplay, "PauseButton", ui::TopRight, {-30, -30}, {130, 130}, "II", kGreyColor, Key::None);
  pauseButton.bind(manager, "pause");
  return label(gameplay, "PauseKey", ui::TopRight, {-30, -166}, {200, 36}, "Esc  Start", 26.0f, false).object();
}

Object& buildProgressTrack(Object& gameplay) {
  const float length = track::progress::kBarLength;
  Object& bar = ui::element(gameplay, "Progress", ui::Top, {0, -34}, {length, 90});
  eng::Image& track = ui::image(bar, "Track", ui::Center, {0, 0}, {length + 40.0f, 16}, {0.08f, 0.09f, 0.12f, 0.75f});
  track.cornerRadius = 8.0f;
  track.raycastTarget = false;
  return bar;
}

Object& buildCountdown(Object& canvas) {
  Object& counter = ui::element(canvas, "StartCounter", ui::Center, {0, 140}, {700, 320});
  for (const char* n : kCountNames) {
    const bool go = std::string(n) == "GO";
    eng::Text& t = label(counter, n, ui::Center, {0, 0}, {700, 320}, go ? "GO!" : n, 260.0f);
    t.color = go ? glm::vec4(0.3f, 1.0f, 0.45f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.2f, 1.0f);
    t.object().transform.setLocalScale(glm::vec3(0.0f));
  }
  counter.add<eng::Animation>().addClip(countdownClip());
  auto& beeps = counter.add<eng::AudioSource>();
  beeps.clip = sounds::countdown();
  beeps.volume = sound::level();
  counter.setActive(false);
  return counter;
}

Object& buildPanel(Object& canvas, const std::string& name, const std::string& title, glm::vec4 accent,
                   glm::vec2 cardSize) {
  Object& p = ui::panel(canvas, name);
  p.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  eng::Image& card = ui::image(p, "Card", ui::Center, {0, 0}, cardSize, {0.07f, 0.08f, 0.11f, 0.94f});
  card.cornerRadius = 36.0f;
  eng::Image& band = ui::image(card.object(), "Band", ui::Top, {0, 0}, {cardSize.x, 130}, accent);
  band.cornerRadius = 36.0f;
  label(card.object(), "Title", ui::Top, {0, -20}, {cardSize.x, 90}, title, 68.0f);
  p.setActive(false);
  return p;
}

eng::Button& panelButton(Object& panel, const std::string& name, glm::vec2 at, const std::string& text,
                         glm::vec4 color, Key key, eng::Behaviour& manager, const std::string& op, float width) {
  eng::Button& b = ui::button(*panel.child("Card"), name, ui::Bottom, at, {width, 120}, text, color);
  b.key = key;
  // A player on a gamepad answers the panels as the menus: A goes on, X
  // races again, Y leaves for the menu (Start, the pad's back key, resumes).
  if (key == Key::Return) b.padButton = eng::PadButton::A;
  else if (key == Key::R) b.padButton = eng::PadButton::X;
  else if (key == Key::M) b.padButton = eng::PadButton::Y;
  b.bind(manager, op);
  return b;
}

void pauseButtons(Object& panel, eng::Behaviour& manager) {
  panelButton(panel, "Resume", {-290, 50}, "RESUME", kShiftColor, Key::None, manager, "unpause");
  panelButton(panel, "Replay", {0, 50}, "REPLAY", kCalmColor, Key::R, manager, "replay");
  panelButton(panel, "Menu", {290, 50}, "MENU", kGreyColor, Key::M, manager, "Menu");
}

}  // namespace hud
