#pragma once
// The level select's card pictures, painted in code from each level's scenery
// theme: its sky, sun or moon, mountains, ground and the kind of roadside it
// has, with the road running off to the horizon. The locked picture is the
// same scene drained of colour, darkened, under a padlock.
#include "platform/ui/sprite.h"

namespace cards {

inline constexpr int kPictureWidth = 384;
inline constexpr int kPictureHeight = 256;

// Level 1..10; made once per process.
const eng::SpritePtr& levelPicture(int level);
const eng::SpritePtr& lockedPicture(int level);

}  // namespace cards
