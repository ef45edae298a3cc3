#pragma once
// The main menu's icons, drawn in code once per process: the speaker and the
// note of the two audio toggles (with sound waves / bright, and struck out
// for off), and the coin of the daily reward.
#include "platform/ui/sprite.h"

namespace menuart {

const eng::SpritePtr& speakerOn();
const eng::SpritePtr& speakerOff();
const eng::SpritePtr& noteOn();
const eng::SpritePtr& noteOff();
const eng::SpritePtr& coin();

}  // namespace menuart
