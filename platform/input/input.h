#pragma once
// Input: keys, mouse buttons and position, the mouse axes, touches, the back
// key, gamepad buttons and typed text, as this frame sees them.
//
// Sources (the SDL adapter, the automation script, tests) only queue events;
// readInput, first in every frame, turns the events queued since the last
// frame into this frame's state. A button that goes down and up between two
// frames (a quick tap) keeps its second change for the next frame, so that
// every press is seen as "down this frame" once and every release once; the
// rest of the queue waits with it, keeping the events in order.
//
// Positions are pixels with the origin at the bottom-left corner of the
// screen, as the platform reports them; the touch dispatcher converts them to
// top-left. On a Linux desktop the left mouse button is also reported as
// finger 0, so a mouse can work screens built for touch.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/subsystem.h"
#include "platform/input/keys.h"

union SDL_Event;

namespace eng {

class Engine;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
std::string_view touchPhaseName(TouchPhase p);

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input : public Subsystem {
 public:
  static constexpr int kMouseButtons = 5;  // left, right, middle, and two side buttons
  static constexpr int kMaxPads = 4;
  static constexpr int kMouseFinger = 0;   // the finger the left mouse button stands for

  explicit Input(Engine& engine);
  // The engine's input, made on first use.
  static Input& of(Engine& engine);

  // ---- this frame ----
  bool keyDown(Key k) const { return keyDown_[index(k)]; }
  bool keyUp(Key k) const { return keyUp_[index(k)]; }
  bool key(Key k) const { return keyHeld_[index(k)]; }
  bool anyKeyDown() const { return keyDown_.any(); }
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
  // Escape, a phone's back key, or a gamepad's B or Back went down this frame.
  bool backPressed() const;
  // pad -1: any pad.
  bool padButtonDown(PadButton b, int pad = -1) const;
  bool padButton(PadButton b, int pad = -1) const;
  // Text typed this frame (UTF-8), and the key presses with their
  // auto-repeats in order, for editing a text field.
  const std::string& typedText() const { return typed_; }
  const std::vector<Key>& editKeys() const { return editKeys_; }
  // The left mouse button is reported as finger 0 (a Linux desktop).
  bool mouseAsTouch() const;

  // ---- sources: queued, applied by the next readInput ----
  void keyEvent(Key k, bool down, bool repeat = false);
  void mouseButtonEvent(int button, bool down);
  void mouseMoveEvent(glm::vec2 position);  // bottom-up pixels
  void touchEvent(int fingerId, TouchPhase phase, glm::vec2 position);
  void padButtonEvent(int pad, PadButton b, bool down);
  void textEvent(std::string_view utf8);
  // Top-left pixels (scripts, SDL) to the bottom-up positions used here.
  glm::vec2 fromTopLeft(glm::vec2 p) const;
  // Whether the finger will be down once the queued events are applied.
  bool fingerDownAfterQueue(int fingerId) const;
  size_t queuedEvents() const { return queue_.size(); }
  // Forgets held keys, buttons and touches (window focus lost): each ends or
  // goes up in the next frame.
  void releaseAll();

  // Text entry for a focused text field; on a phone it opens the keyboard.
  void startTextInput();
  void stopTextInput();
  bool textInputActive() const { return textInput_; }
  // The platform's side of text entry (the SDL adapter installs it).
  using TextInputHook = void (*)(bool on);
  static void setTextInputHook(TextInputHook hook);

  void readInput() override;

 private:
  enum class Kind : uint8_t { Key, MouseButton, MouseMove, Touch, Pad, Text };
  struct Event {
    Kind kind = Kind::Text;
    bool down = false;
    bool repeat = false;
    Key key = Key::None;
    int button = 0;  // mouse button, finger id or pad index
    PadButton pad = PadButton::A;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 pos{0.0f};
    std::string text;
  };
  static size_t index(Key k) { return static_cast<size_t>(k); }
  void beginFrame();
  bool conflicts(const Event& e) const;
  void apply(const Event& e);
  void applyTouch(int finger, TouchPhase phase, glm::vec2 pos);
  bool fingerChanged(int finger) const;
  Touch* findTouch(int finger);
  void moveMouse(glm::vec2 pos);

  Engine& engine_;
  std::vector<Event> queue_;

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  std::bitset<kKeys> keyHeld_, keyDown_, keyUp_, keyChanged_;
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
  std::array<std::bitset<kPadButtons>, kMaxPads> padHeld_{}, padDown_{}, padChanged_{};
  glm::vec2 mousePos_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  bool mouseKnown_ = false;  // no delta for the very first position
  std::vector<Touch> touches_;
  std::vector<int> fingersChanged_;  // fingers that began or ended this frame
  std::string typed_;
  std::vector<Key> editKeys_;
  bool textInput_ = false;
};

// The window loop hands every SDL event to the current engine's input.
void handleSdlEvent(const SDL_Event& event);

}  // namespace eng
