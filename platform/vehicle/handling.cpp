#include "platform/vehicle/handling.h"

namespace eng {

namespace {

// Realistic, Balanced, SemiArcade, Arcade, Fun. SemiArcade swings slowly at
// race speed and faster as the slide scrubs the speed off, so the car comes
// round about as it stops; Fun scrubs the same way for the opponent's turn,
// which has no brakes.
constexpr HandlingParams kPresets[] = {
    {34.0f, 35.0f, 0.0f, 0.0f, 0.10f, 0.0f, 1.00f, 1.00f, 0.80f, 0.0f},
    {34.0f, 30.0f, 60.0f, 0.0f, 0.12f, 0.5f, 1.00f, 1.00f, 0.80f, 0.0f},
    {40.0f, 0.0f, 200.0f, 15.0f, 0.06f, 1.0f, 1.00f, 0.70f, 0.75f, 1.5f},
    {38.0f, 40.0f, 90.0f, 0.0f, 0.08f, 1.0f, 1.10f, 1.05f, 0.80f, 0.0f},
    {36.0f, 25.0f, 90.0f, 0.0f, 0.06f, 1.0f, 1.10f, 1.15f, 0.85f, 1.5f},
};

}  // namespace

const HandlingParams& handlingParams(HandlingPreset preset) {
  int i = static_cast<int>(preset);
  if (i < 0 || i > 4) i = static_cast<int>(HandlingPreset::Fun);
  return kPresets[i];
}

const char* handlingName(HandlingPreset preset) {
  switch (preset) {
    case HandlingPreset::Realistic: return "Realistic";
    case HandlingPreset::Balanced: return "Balanced";
    case HandlingPreset::SemiArcade: return "SemiArcade";
    case HandlingPreset::Arcade: return "Arcade";
    case HandlingPreset::Fun: return "Fun";
  }
  return "Fun";
}

}  // namespace eng
