#pragma once
// The tutorial coach's picture, drawn in code once per process.
#include "platform/ui/sprite.h"

namespace coach {

// A cartoon hand pointing down, its fingertip at the middle of the bottom
// edge: placed with that point on the control to press.
const eng::SpritePtr& pointingHand();

}  // namespace coach
