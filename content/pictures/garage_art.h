#pragma once
// The garage's pictures, drawn in code once per process: the two faces of
// the play/buy button and the showroom's floor disc.
#include "platform/ui/sprite.h"

namespace garage {

// A green pill with a play triangle at its left end; named "play".
const eng::SpritePtr& playFace();
// An orange pill with a coin at its left end; named "Purchase".
const eng::SpritePtr& purchaseFace();

}  // namespace garage
