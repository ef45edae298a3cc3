#include "platform/input/input_frame.h"

#include <algorithm>

#include "platform/core/log.h"

namespace eng {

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

bool InputFrame::mouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
bool InputFrame::mouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }
bool InputFrame::mouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }

float InputFrame::axis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x;
  if (name == "Mouse Y") return mouseDelta_.y;
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::warning("unknown input axis \"" + std::string(name) + "\"; it reads 0");
  }
  return 0.0f;
}

const Touch* InputFrame::touch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputFrame::backPressed() const {
  if (keyDown(Key::Escape) || keyDown(Key::Back)) return true;
  // Asked every frame by whatever screen is up: one mask a pad.
  return std::any_of(padDown_.begin(), padDown_.end(), [this](const auto& down) { return (down & padBack_).any(); });
}

bool InputFrame::padButtonDown(PadButton b, int pad) const {
  size_t i = static_cast<size_t>(b);
  if (pad >= kMaxPads) return false;
  if (pad >= 0) return padDown_[pad][i];
  return std::any_of(padDown_.begin(), padDown_.end(), [i](auto& s) { return s[i]; });
}

bool InputFrame::padButton(PadButton b, int pad) const {
  size_t i = static_cast<size_t>(b);
  if (pad >= kMaxPads) return false;
  if (pad >= 0) return padHeld_[pad][i];
  return std::any_of(padHeld_.begin(), padHeld_.end(), [i](auto& s) { return s[i]; });
}

}  // namespace eng
