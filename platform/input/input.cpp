#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

namespace {
Input::TextInputHook gTextInputHook = nullptr;
}

std::string_view touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

Input::Input(Engine& engine) : engine_(engine) {}

Input& Input::of(Engine& engine) { return engine.subsystem<Input>(); }

bool Input::mouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
bool Input::mouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }
bool Input::mouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x;
  if (name == "Mouse Y") return mouseDelta_.y;
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::warning("unknown input axis \"" + std::string(name) + "\"; it reads 0");
  }
  return 0.0f;
}

const Touch* Input::touch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::backPressed() const {
  return keyDown(Key::Escape) || keyDown(Key::Back) || padButtonDown(PadButton::B) ||
         padButtonDown(PadButton::Back);
}

bool Input::padButtonDown(PadButton b, int pad) const {
  size_t i = static_cast<size_t>(b);
  if (pad >= kMaxPads) return false;
  if (pad >= 0) return padDown_[pad][i];
  return std::any_of(padDown_.begin(), padDown_.end(), [i](auto& s) { return s[i]; });
}

bool Input::padButton(PadButton b, int pad) const {
  size_t i = static_cast<size_t>(b);
  if (pad >= kMaxPads) return false;
  if (pad >= 0) return padHeld_[pad][i];
  return std::any_of(padHeld_.begin(), padHeld_.end(), [i](auto& s) { return s[i]; });
}

bool Input::mouseAsTouch() const { return engine_.app.platform == PlatformKind::LinuxDesktop; }

// ---- sources ---------------------------------------------------------------

void Input::keyEvent(Key k, bool down, bool repeat) {
  if (k == Key::None || k == Key::Count) return;
  Event e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = down;
  e.repeat = repeat;
  queue_.push_back(std::move(e));
}

void Input::mouseButtonEvent(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  Event e;
  e.kind = Kind::MouseButton;
  e.button = button;
  e.down = down;
  queue_.push_back(std::move(e));
}

void Input::mouseMoveEvent(glm::vec2 position) {
  Event e;
  e.kind = Kind::MouseMove;
  e.pos = position;
  queue_.push_back(std::move(e));
}

void Input::touchEvent(int fingerId, TouchPhase phase, glm::vec2 position) {
  Event e;
  e.kind = Kind::Touch;
  e.button = fingerId;
  e.phase = phase;
  e.pos = position;
  queue_.push_back(std::move(e));
}

void Input::padButtonEvent(int pad, PadButton b, bool down) {
  if (pad < 0 || pad >= kMaxPads || b == PadButton::Count) return;
  Event e;
  e.kind = Kind::Pad;
  e.button = pad;
  e.pad = b;
  e.down = down;
  queue_.push_back(std::move(e));
}

void Input::textEvent(std::string_view utf8) {
  if (utf8.empty()) return;
  Event e;
  e.kind = Kind::Text;
  e.text = std::string(utf8);
  queue_.push_back(std::move(e));
}

glm::vec2 Input::fromTopLeft(glm::vec2 p) const {
  return {p.x, static_cast<float>(engine_.app.screenHeight) - p.y};
}

bool Input::fingerDownAfterQueue(int fingerId) const {
  bool down = false;
  if (const Touch* t = touch(fingerId)) down = t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
  bool mouseFinger = fingerId == kMouseFinger && mouseAsTouch();
  for (const Event& e : queue_) {
    if (e.kind == Kind::Touch && e.button == fingerId) {
      if (e.phase == TouchPhase::Began) down = true;
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) down = false;
    } else if (mouseFinger && e.kind == Kind::MouseButton && e.button == 0) {
      down = e.down;
    }
  }
  return down;
}

void Input::releaseAll() {
  for (size_t k = 0; k < kKeys; ++k)
    if (keyHeld_[k]) keyEvent(static_cast<Key>(k), false);
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseHeld_[b]) mouseButtonEvent(b, false);
  for (int p = 0; p < kMaxPads; ++p)
    for (size_t b = 0; b < kPadButtons; ++b)
      if (padHeld_[p][b]) padButtonEvent(p, static_cast<PadButton>(b), false);
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
        !(t.fingerId == kMouseFinger && mouseAsTouch()))
      touchEvent(t.fingerId, TouchPhase::Canceled, t.position);
}

void Input::startTextInput() {
  if (textInput_) return;
  textInput_ = true;
  if (gTextInputHook) gTextInputHook(true);
}

void Input::stopTextInput() {
  if (!textInput_) return;
  textInput_ = false;
  if (gTextInputHook) gTextInputHook(false);
}

void Input::setTextInputHook(TextInputHook hook) { gTextInputHook = hook; }

// ---- the frame -------------------------------------------------------------

void Input::beginFrame() {
  keyDown_.reset();
  keyUp_.reset();
  keyChanged_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  for (auto& s : padDown_) s.reset();
  for (auto& s : padChanged_) s.reset();
  mouseDelta_ = glm::vec2(0.0f);
  typed_.clear();
  editKeys_.clear();
  fingersChanged_.clear();
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

void Input::readInput() {
  beginFrame();
  size_t used = 0;
  while (used < queue_.size() && !conflicts(queue_[used])) apply(queue_[used++]);
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

bool Input::fingerChanged(int finger) const {
  return std::find(fingersChanged_.begin(), fingersChanged_.end(), finger) != fingersChanged_.end();
}

// A second change of the same key, button or finger within one frame waits
// for the next frame; so does anything a finger does after it lifted.
bool Input::conflicts(const Event& e) const {
  switch (e.kind) {
    case Kind::Key: return !e.repeat && keyChanged_[index(e.key)];
    case Kind::MouseButton:
      if (mouseDown_[e.button] || mouseUp_[e.button]) return true;
      return e.button == 0 && mouseAsTouch() && fingerChanged(kMouseFinger);
    case Kind::MouseMove: return false;
    case Kind::Touch:
      if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
        return fingerChanged(e.button);
      if (const Touch* t = touch(e.button))
        return t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
      return false;
    case Kind::Pad: return padChanged_[e.button][static_cast<size_t>(e.pad)];
    case Kind::Text: return false;
  }
  return false;
}

Touch* Input::findTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::applyTouch(int finger, TouchPhase phase, glm::vec2 pos) {
  Touch* t = findTouch(finger);
  switch (phase) {
    case TouchPhase::Began:
      if (!t) {
        touches_.push_back(Touch{finger, pos, glm::vec2(0.0f), TouchPhase::Began});
      } else {  // a begin we missed the end of: start over
        *t = Touch{finger, pos, glm::vec2(0.0f), TouchPhase::Began};
      }
      fingersChanged_.push_back(finger);
      return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!t) return;  // a finger we never saw go down
      t->deltaPosition += pos - t->position;
      t->position = pos;
      if (t->phase != TouchPhase::Began)
        t->phase = (phase == TouchPhase::Moved || t->deltaPosition != glm::vec2(0.0f)) ? TouchPhase::Moved
                                                                                        : TouchPhase::Stationary;
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) return;
      t->deltaPosition += pos - t->position;
      t->position = pos;
      t->phase = phase;
      fingersChanged_.push_back(finger);
      return;
  }
}

void Input::moveMouse(glm::vec2 pos) {
  if (mouseKnown_) mouseDelta_ += pos - mousePos_;
  mousePos_ = pos;
  mouseKnown_ = true;
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case Kind::Key: {
      size_t k = index(e.key);
      if (e.down) {
        editKeys_.push_back(e.key);
        if (e.repeat || keyHeld_[k]) return;  // auto-repeat: editing only
        keyHeld_[k] = true;
        keyDown_[k] = true;
      } else {
        if (!keyHeld_[k]) return;
        keyHeld_[k] = false;
        keyUp_[k] = true;
      }
      keyChanged_[k] = true;
      return;
    }
    case Kind::MouseButton: {
      if (mouseHeld_[e.button] == e.down) return;
      mouseHeld_[e.button] = e.down;
      (e.down ? mouseDown_ : mouseUp_)[e.button] = true;
      if (e.button == 0 && mouseAsTouch())
        applyTouch(kMouseFinger, e.down ? TouchPhase::Began : TouchPhase::Ended, mousePos_);
      return;
    }
    case Kind::MouseMove:
      moveMouse(e.pos);
      if (mouseAsTouch() && mouseHeld_[0]) applyTouch(kMouseFinger, TouchPhase::Moved, e.pos);
      return;
    case Kind::Touch: applyTouch(e.button, e.phase, e.pos); return;
    case Kind::Pad: {
      size_t b = static_cast<size_t>(e.pad);
      if (padHeld_[e.button][b] == e.down) return;
      padHeld_[e.button][b] = e.down;
      if (e.down) padDown_[e.button][b] = true;
      padChanged_[e.button][b] = true;
      return;
    }
    case Kind::Text: typed_ += e.text; return;
  }
}

}  // namespace eng
