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

bool Input::touchPlayer() const {
  if (touchPlayer_ >= 0) return touchPlayer_ == 1;
  const PlatformKind p = engine_.app.platform;
  return engine_.app.touchScreen || p == PlatformKind::Android || p == PlatformKind::IPhone;
}

void Input::keyEvent(Key k, bool down, bool repeat) {
  if (k == Key::None || k == Key::Count) return;
  if (down && !repeat) touchPlayer_ = 0;
  Event e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = down;
  e.repeat = repeat;
  queue(std::move(e));
}

void Input::softKeyPress(Key k) {
  const int touch = touchPlayer_;
  keyEvent(k, true);
  keyEvent(k, false);
  touchPlayer_ = touch;
}

void Input::mouseButtonEvent(int button, bool down) {
  if (button < 0 || button >= kMouseButtons) return;
  if (button == 0) mouseHeld_ = down;
  if (down) touchPlayer_ = 1;  // pointing, as a finger does
  Event e;
  e.kind = Kind::MouseButton;
  e.button = button;
  e.down = down;
  queue(std::move(e));
}

void Input::mouseMoveEvent(glm::vec2 position) {
  Event e;
  e.kind = Kind::MouseMove;
  e.pos = position;
  queue(std::move(e));
}

void Input::touchEvent(int fingerId, TouchPhase phase, glm::vec2 position) {
  // A finger; finger 0 while the left button is held is the mouse playing it.
  if (phase == TouchPhase::Began && !(fingerId == kMouseFinger && mouseHeld_)) touchPlayer_ = 1;
  Event e;
  e.kind = Kind::Touch;
  e.button = fingerId;
  e.phase = phase;
  e.pos = position;
  queue(std::move(e));
}

void Input::padButtonEvent(int pad, PadButton b, bool down) {
  if (pad < 0 || pad >= kMaxPads || b == PadButton::Count) return;
  if (down) touchPlayer_ = 0;
  Event e;
  e.kind = Kind::Pad;
  e.button = pad;
  e.pad = b;
  e.down = down;
  queue(std::move(e));
}

void Input::setPadBackButtons(std::initializer_list<PadButton> buttons) {
  frame_.padBack_.reset();
  for (PadButton b : buttons)
    if (b != PadButton::Count) frame_.padBack_.set(static_cast<size_t>(b));
}

void Input::sceneUnloading() { frame_.padBack_ = InputFrame::defaultPadBack(); }

void Input::awayEvent() {
  Event e;
  e.kind = Kind::Away;
  queue_.push_back(std::move(e));
}

void Input::textEvent(std::string_view utf8) {
  if (utf8.empty()) return;
  Event e;
  e.kind = Kind::Text;
  e.text = std::string(utf8);
  queue(std::move(e));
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
  frame_.away_ = false;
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
  // The page says so by a level (Application::away: hidden, or a phone held
  // upright), the window by events; either is the player looking away.
  if (engine_.app.away) frame_.away_ = true;
  // Each key, button and finger is a lane of its own: a change that must wait
  // for the next frame holds back only the rest of its own lane.
  // A burst of taps of one key is one tap: what this frame can show (a
  // press and its release) stays, and the rest of the burst goes.
  queue_ = collapseTaps(std::move(queue_), 2);
  std::vector<Event> later;
  std::vector<uint32_t> held;
  for (Event& e : queue_) {
    uint32_t lane = laneOf(e);
    bool waiting = std::find(held.begin(), held.end(), lane) != held.end();
    if (!waiting && !conflicts(e)) {
      apply(e);
      continue;
    }
    if (!waiting) held.push_back(lane);
    later.push_back(std::move(e));
  }
  queue_ = collapseTaps(std::move(later), 1);
}

uint32_t Input::laneOf(const Event& e) const {
  auto lane = [](Kind kind, uint32_t index) { return (static_cast<uint32_t>(kind) << 24) | (index & 0xffffffu); };
  switch (e.kind) {
    case Kind::Key: return lane(Kind::Key, static_cast<uint32_t>(e.key));
    case Kind::MouseButton:
      if (e.button == 0 && mouseAsTouch()) return lane(Kind::Touch, kMouseFinger);
      return lane(Kind::MouseButton, static_cast<uint32_t>(e.button));
    case Kind::MouseMove:  // the pointer moves with the button that is a finger
      return mouseAsTouch() ? lane(Kind::Touch, kMouseFinger) : lane(Kind::MouseMove, 0);
    case Kind::Touch: return lane(Kind::Touch, static_cast<uint32_t>(e.button));
    case Kind::Pad: return lane(Kind::Pad, static_cast<uint32_t>(e.button) * kPadButtons + static_cast<uint32_t>(e.pad));
    case Kind::Text: return lane(Kind::Text, 0);
  }
  return 0;
}

bool Input::isPress(const Event& e) {
  switch (e.kind) {
    case Kind::Key: return e.down && !e.repeat;
    case Kind::MouseButton:
    case Kind::Pad: return e.down;
    case Kind::Touch: return e.phase == TouchPhase::Began;
    default: return false;
  }
}

bool Input::isRelease(const Event& e) {
  switch (e.kind) {
    case Kind::Key:
    case Kind::MouseButton:
    case Kind::Pad: return !e.down;
    case Kind::Touch: return e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    default: return false;
  }
}

bool Input::isChange(const Event& e) { return isPress(e) || isRelease(e); }

// Taps within one frame count as one press. After the first `keep` changes of
// each lane (the ones the next frames show), every two further changes cancel
// out: a press and its release, or a release and the press again, are one
// more tap of the same key and are dropped, with a finger's moves between
// them. The lane ends where its last change left it, and a burst of taps, a
// chattering pad or an autoclicker no longer holds its lane for two frames a
// tap. Back-to-back pointer moves become the last one (the motion is the same).
std::vector<Input::Event> Input::collapseTaps(std::vector<Event> events, int keep) const {
  if (events.size() < 2) return events;
  std::vector<uint32_t> lanes;
  lanes.reserve(events.size());
  for (const Event& e : events) lanes.push_back(laneOf(e));
  std::vector<bool> drop(events.size(), false);
  struct LaneState {
    uint32_t lane;
    int changes = 0;
    std::ptrdiff_t open = -1;      // an unpaired change past the kept ones
    std::ptrdiff_t lastMove = -1;  // the lane's last pointer move, if nothing came after it
  };
  std::vector<LaneState> states;
  for (size_t j = 0; j < events.size(); ++j) {
    auto it = std::find_if(states.begin(), states.end(), [&](const LaneState& l) { return l.lane == lanes[j]; });
    if (it == states.end()) it = states.insert(states.end(), LaneState{lanes[j]});
    const Event& e = events[j];
    if (e.kind == Kind::MouseMove) {
      if (it->lastMove >= 0) drop[static_cast<size_t>(it->lastMove)] = true;
      it->lastMove = static_cast<std::ptrdiff_t>(j);
      continue;
    }
    it->lastMove = -1;
    if (!isChange(e) || it->changes++ < keep) continue;
    if (it->open < 0) {
      it->open = static_cast<std::ptrdiff_t>(j);
      continue;
    }
    for (size_t k = static_cast<size_t>(it->open); k <= j; ++k)
      if (lanes[k] == lanes[j] && events[k].kind != Kind::MouseMove) drop[k] = true;
    it->open = -1;
  }
  std::vector<Event> kept;
  kept.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i)
    if (!drop[i]) kept.push_back(std::move(events[i]));
  return kept;
}

// The queue is bounded: at kMaxQueuedEvents (frames stalled, or a flood of
// events) it is collapsed as a frame would; if that leaves no room, new
// presses, moves and text are dropped while releases still come in (up to
// twice the bound) so that nothing stays held.
bool Input::roomFor(const Event& e) const {
  if (queue_.size() < kMaxQueuedEvents) return true;
  return isRelease(e) && queue_.size() < 2 * kMaxQueuedEvents;
}

void Input::queue(Event e) {
  // Two changes a lane are kept: the next frame applies the first and holds
  // back the second.
  if (queue_.size() >= kMaxQueuedEvents) queue_ = collapseTaps(std::move(queue_), 2);
  if (roomFor(e)) queue_.push_back(std::move(e));
}

bool Input::fingerChanged(int finger) const {
  return std::find(fingersChanged_.begin(), fingersChanged_.end(), finger) != fingersChanged_.end();
}

// A second change of the same mouse button or finger within one frame waits
// for the next frame (so a quick tap reads as down, then up, as a pointer's
// click needs); so does anything a finger does after it lifted. A key or pad
// button tapped within one frame is down and up in that frame: each `key` of
// a script, or a quick real tap, is one frame's press.
bool Input::conflicts(const Event& e) const {
  switch (e.kind) {
    case Kind::Key: {
      if (e.repeat) return false;
      const size_t k = InputFrame::index(e.key);
      // A release right after this frame's press is the same tap: the key
      // reads as pressed and let go in one frame, so the next tap is free to
      // come in the frame after. A press after a change waits.
      return keyChanged_[k] && (e.down || !frame_.keyDown_[k]);
    }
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
    case Kind::Pad: {
      const size_t pad = static_cast<size_t>(e.pad);
      return padChanged_[e.button][pad] && (e.down || !frame_.padDown_[e.button][pad]);
    }
    case Kind::Text:
    case Kind::Away: return false;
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
    case Kind::Away: frame_.away_ = true; return;
  }
}

}  // namespace eng
