#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

namespace {
Input::TextInputHook gTextInputHook = nullptr;
}

Input::Input(Engine& engine) : engine_(engine) {}

Input& Input::of(Engine& engine) { return engine.subsystem<Input>(); }

const InputFrame& Input::seen() const {
  static const InputFrame nothing;
  return blocked_ ? nothing : frame_;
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

void Input::setPadBackButtons(std::initializer_list<PadButton> buttons) {
  frame_.padBack_.reset();
  for (PadButton b : buttons)
    if (b != PadButton::Count) frame_.padBack_.set(static_cast<size_t>(b));
}

void Input::sceneUnloading() { frame_.padBack_ = InputFrame::defaultPadBack(); }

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
  if (const Touch* t = frame_.touch(fingerId)) down = t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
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
    if (frame_.keyHeld_[k]) keyEvent(static_cast<Key>(k), false);
  for (int b = 0; b < kMouseButtons; ++b)
    if (frame_.mouseHeld_[b]) mouseButtonEvent(b, false);
  for (int p = 0; p < kMaxPads; ++p)
    for (size_t b = 0; b < kPadButtons; ++b)
      if (frame_.padHeld_[p][b]) padButtonEvent(p, static_cast<PadButton>(b), false);
  for (const Touch& t : frame_.touches_)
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
  frame_.keyDown_.reset();
  frame_.keyUp_.reset();
  keyChanged_.reset();
  frame_.mouseDown_.reset();
  frame_.mouseUp_.reset();
  for (auto& s : frame_.padDown_) s.reset();
  for (auto& s : padChanged_) s.reset();
  frame_.mouseDelta_ = glm::vec2(0.0f);
  frame_.typed_.clear();
  frame_.editKeys_.clear();
  fingersChanged_.clear();
  std::erase_if(frame_.touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : frame_.touches_) {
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
    case Kind::Key: return !e.repeat && keyChanged_[InputFrame::index(e.key)];
    case Kind::MouseButton:
      if (frame_.mouseDown_[e.button] || frame_.mouseUp_[e.button]) return true;
      return e.button == 0 && mouseAsTouch() && fingerChanged(kMouseFinger);
    case Kind::MouseMove: return false;
    case Kind::Touch:
      if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
        return fingerChanged(e.button);
      if (const Touch* t = frame_.touch(e.button))
        return t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
      return false;
    case Kind::Pad: return padChanged_[e.button][static_cast<size_t>(e.pad)];
    case Kind::Text: return false;
  }
  return false;
}

Touch* Input::findTouch(int finger) {
  for (Touch& t : frame_.touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::applyTouch(int finger, TouchPhase phase, glm::vec2 pos) {
  Touch* t = findTouch(finger);
  switch (phase) {
    case TouchPhase::Began:
      if (!t) {
        frame_.touches_.push_back(Touch{finger, pos, glm::vec2(0.0f), TouchPhase::Began});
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
  if (mouseKnown_) frame_.mouseDelta_ += pos - frame_.mousePos_;
  frame_.mousePos_ = pos;
  mouseKnown_ = true;
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case Kind::Key: {
      size_t k = InputFrame::index(e.key);
      if (e.down) {
        frame_.editKeys_.push_back(e.key);
        if (e.repeat || frame_.keyHeld_[k]) return;  // auto-repeat: editing only
        frame_.keyHeld_[k] = true;
        frame_.keyDown_[k] = true;
      } else {
        if (!frame_.keyHeld_[k]) return;
        frame_.keyHeld_[k] = false;
        frame_.keyUp_[k] = true;
      }
      keyChanged_[k] = true;
      return;
    }
    case Kind::MouseButton: {
      if (frame_.mouseHeld_[e.button] == e.down) return;
      frame_.mouseHeld_[e.button] = e.down;
      (e.down ? frame_.mouseDown_ : frame_.mouseUp_)[e.button] = true;
      if (e.button == 0 && mouseAsTouch())
        applyTouch(kMouseFinger, e.down ? TouchPhase::Began : TouchPhase::Ended, frame_.mousePos_);
      return;
    }
    case Kind::MouseMove:
      moveMouse(e.pos);
      if (mouseAsTouch() && frame_.mouseHeld_[0]) applyTouch(kMouseFinger, TouchPhase::Moved, e.pos);
      return;
    case Kind::Touch: applyTouch(e.button, e.phase, e.pos); return;
    case Kind::Pad: {
      size_t b = static_cast<size_t>(e.pad);
      if (frame_.padHeld_[e.button][b] == e.down) return;
      frame_.padHeld_[e.button][b] = e.down;
      if (e.down) frame_.padDown_[e.button][b] = true;
      padChanged_[e.button][b] = true;
      return;
    }
    case Kind::Text: frame_.typed_ += e.text; return;
  }
}

}  // namespace eng
