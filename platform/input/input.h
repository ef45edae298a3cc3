#pragma once
// Input: keys, mouse buttons and position, the mouse axes, touches, the back
// key, gamepad buttons and typed text, as this frame sees them.
//
// Sources (the SDL adapter, the automation script, tests) only queue events;
// readInput, first in every frame, turns the events queued since the last
// frame into this frame's state. A button that goes down and up between two
// frames (a quick tap) keeps its second change for the next frame, so that
// every press is seen as "down this frame" once and every release once.
// Only that key, button or finger waits: the others go on in the same frame,
// and further taps of it before the next frame count as the one press.
//
// Positions are pixels with the origin at the bottom-left corner of the
// screen, as the platform reports them; the touch dispatcher converts them to
// top-left. On a Linux desktop the left mouse button is also reported as
// finger 0, so a mouse can work screens built for touch.
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/subsystem.h"
#include "platform/input/input_frame.h"
#include "platform/input/keys.h"

union SDL_Event;

namespace eng {

class Engine;

class Input : public Subsystem {
 public:
  static constexpr int kMouseButtons = InputFrame::kMouseButtons;
  static constexpr int kMaxPads = InputFrame::kMaxPads;
  static constexpr int kMouseFinger = 0;  // the finger the left mouse button stands for
  // Events waiting for the next frame, at most (releases may take it to twice).
  static constexpr size_t kMaxQueuedEvents = 1024;

  explicit Input(Engine& engine);
  // The engine's input, made on first use.
  static Input& of(Engine& engine);

  // ---- this frame, as the game reads it: nothing while blocked (below) ----
  // input_frame.h says what each read means.
  bool keyDown(Key k) const { return seen().keyDown(k); }
  bool keyUp(Key k) const { return seen().keyUp(k); }
  bool key(Key k) const { return seen().key(k); }
  bool anyKeyDown() const { return seen().anyKeyDown(); }
  bool mouseButtonDown(int button) const { return seen().mouseButtonDown(button); }
  bool mouseButtonUp(int button) const { return seen().mouseButtonUp(button); }
  bool mouseButton(int button) const { return seen().mouseButton(button); }
  glm::vec2 mousePosition() const { return frame_.mousePosition(); }  // blocked or not: no action
  float axis(std::string_view name) const { return seen().axis(name); }
  const std::vector<Touch>& touches() const { return seen().touches(); }
  int touchCount() const { return seen().touchCount(); }
  const Touch* touch(int fingerId) const { return seen().touch(fingerId); }
  bool backPressed() const { return seen().backPressed(); }
  bool padButtonDown(PadButton b, int pad = -1) const { return seen().padButtonDown(b, pad); }
  bool padButton(PadButton b, int pad = -1) const { return seen().padButton(b, pad); }
  const std::string& typedText() const { return seen().typedText(); }
  const std::vector<Key>& editKeys() const { return seen().editKeys(); }
  bool wentAway() const { return seen().wentAway(); }
  // The left mouse button is reported as finger 0 (a Linux desktop).
  bool mouseAsTouch() const;

  // ---- sources: queued, applied by the next readInput ----
  void keyEvent(Key k, bool down, bool repeat = false);
  // A press and release from a phone's soft keyboard (erase, enter): a key
  // to the game, but the player still plays by touch (touchPlayer holds).
  void softKeyPress(Key k);
  void mouseButtonEvent(int button, bool down);
  void mouseMoveEvent(glm::vec2 position);  // bottom-up pixels
  void touchEvent(int fingerId, TouchPhase phase, glm::vec2 position);
  void padButtonEvent(int pad, PadButton b, bool down);
  void textEvent(std::string_view utf8);
  void awayEvent();  // the window lost the focus, or was minimised or hidden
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

  // The player plays by pointing: a finger or a mouse button was the last
  // thing to press (a key or a pad button makes it false again). Before any
  // press, true on a phone or tablet and on a touch screen
  // (Application::touchScreen). The controls' key hints hide while it holds,
  // on every screen: a player who only clicks has no keys to learn either.
  bool touchPlayer() const;
  // The platform's side of text entry (the SDL adapter installs it).
  using TextInputHook = void (*)(bool on);
  static void setTextInputHook(TextInputHook hook);

  // The pad buttons that count as the back key (B and Back unless a scene
  // says otherwise; a race, where B drifts, takes Start and Back). Each
  // scene load puts back B and Back.
  void setPadBackButtons(std::initializer_list<PadButton> buttons);
  void sceneUnloading() override;

  // ---- modal overlays ----
  // An overlay that takes the whole screen (an advert card) blocks the game's
  // input while it is up: every read above then reports a frame in which
  // nothing was pressed, held, moved, touched or typed (the pointer's
  // position stays true). The events still arrive and each frame still
  // advances, so nothing replays when the block lifts: a key pressed under
  // the overlay and still held reads as held, never as a fresh press.
  // The UI's pointer path and the overlay itself read unblocked(); the
  // overlay's raycast-target backdrop keeps those presses from the controls
  // beneath it, and a key presses only a control that nothing covers.
  // Each overlay blocks with a bit of its own, so one lifting its block does
  // not lift another's (an advert card under the turn-your-phone card).
  void setBlocked(bool blocked, unsigned by = 1u) { blocked_ = blocked ? blocked_ | by : blocked_ & ~by; }
  bool blocked() const { return blocked_ != 0; }
  const InputFrame& unblocked() const { return frame_; }

  void readInput() override;

 private:
  enum class Kind : uint8_t { Key, MouseButton, MouseMove, Touch, Pad, Text, Away };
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
  void beginFrame();
  void queue(Event e);
  bool roomFor(const Event& e) const;
  uint32_t laneOf(const Event& e) const;
  static bool isPress(const Event& e);
  static bool isRelease(const Event& e);
  static bool isChange(const Event& e);
  std::vector<Event> collapseTaps(std::vector<Event> events, int keep) const;
  bool conflicts(const Event& e) const;
  void apply(const Event& e);
  void applyTouch(int finger, TouchPhase phase, glm::vec2 pos);
  bool fingerChanged(int finger) const;
  Touch* findTouch(int finger);
  void moveMouse(glm::vec2 pos);

  const InputFrame& seen() const;

  Engine& engine_;
  std::vector<Event> queue_;
  InputFrame frame_;
  unsigned blocked_ = 0;  // a bit per overlay that blocks

  // Which keys, pad buttons and fingers changed in this frame (a second
  // change waits for the next frame).
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  std::bitset<kKeys> keyChanged_;
  std::array<std::bitset<kPadButtons>, kMaxPads> padChanged_{};
  std::vector<int> fingersChanged_;  // fingers that began or ended this frame
  bool mouseKnown_ = false;          // no delta for the very first position
  bool textInput_ = false;
  int touchPlayer_ = -1;  // -1 before any press, else 0 or 1
  bool mouseHeld_ = false;  // the left button, as the events came
};

// The window loop hands every SDL event to the current engine's input.
void handleSdlEvent(const SDL_Event& event);

}  // namespace eng
