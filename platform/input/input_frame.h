#pragma once
// One frame of input as the player made it: keys, mouse buttons, position and
// motion, touches, gamepad buttons and typed text. Input (input.h) fills it
// from the queued events at the start of every frame. The game reads it
// through Input, which shows an empty frame instead while a modal overlay
// (an advert card) has the screen.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/keys.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
std::string_view touchPhaseName(TouchPhase p);

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class InputFrame {
 public:
  static constexpr int kMouseButtons = 5;  // left, right, middle, and two side buttons
  static constexpr int kMaxPads = 4;

  bool keyDown(Key k) const { return keyDown_[index(k)]; }
  bool keyUp(Key k) const { return keyUp_[index(k)]; }
  bool key(Key k) const { return keyHeld_[index(k)]; }
  bool anyKeyDown() const { return keyDown_.any(); }
  bool anyPadButtonDown() const {
    return std::any_of(padDown_.begin(), padDown_.end(), [](const auto& down) { return down.any(); });
  }
  // 0 left, 1 right, 2 middle; other numbers read false.
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  bool mouseButton(int button) const;
  glm::vec2 mousePosition() const { return mousePos_; }
  // "Mouse X" and "Mouse Y": the pointer's motion this frame in pixels (y up).
  // Any other name reads 0 and is reported once.
  float axis(std::string_view name) const;
  // Current touches in the order they began.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int fingerId) const;
  // Escape, a phone's back key, or one of the pad's back buttons went down
  // this frame: B or Back in the menus; a race, where B drifts, makes them
  // Start or Back (Input::setPadBackButtons).
  bool backPressed() const;
  // pad -1: any pad.
  bool padButtonDown(PadButton b, int pad = -1) const;
  bool padButton(PadButton b, int pad = -1) const;
  // Text typed this frame (UTF-8), and the key presses with their
  // auto-repeats in order, for editing a text field.
  const std::string& typedText() const { return typed_; }
  const std::vector<Key>& editKeys() const { return editKeys_; }
  // The player looked away this frame: the window lost the focus, was
  // minimised or hidden (in the browser: the page was hidden or left).
  bool wentAway() const { return away_; }

 private:
  friend class Input;  // the only writer
  static size_t index(Key k) { return static_cast<size_t>(k); }

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  std::bitset<kKeys> keyHeld_, keyDown_, keyUp_;
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
  std::array<std::bitset<kPadButtons>, kMaxPads> padHeld_{}, padDown_{};
  std::bitset<kPadButtons> padBack_ = defaultPadBack();
  static std::bitset<kPadButtons> defaultPadBack() {
    std::bitset<kPadButtons> b;
    b.set(static_cast<size_t>(PadButton::B));
    b.set(static_cast<size_t>(PadButton::Back));
    return b;
  }
  glm::vec2 mousePos_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  std::vector<Touch> touches_;
  std::string typed_;
  bool away_ = false;
  std::vector<Key> editKeys_;
};

}  // namespace eng
