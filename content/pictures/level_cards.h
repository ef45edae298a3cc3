#pragma once
// The level select's card pictures, painted in code from each level's scenery
// theme: its sky, sun or moon, mountains, ground and the kind of roadside it
// has, with the road running off to the horizon. The locked picture is the
// same scene drained of colour, darkened, under a padlock.
#include "content/meshes/theme.h"
#include "platform/ui/sprite.h"

namespace cards {

inline constexpr int kPictureWidth = 384;
inline constexpr int kPictureHeight = 256;

// The picture of a level (its number seeds the details) in its theme; made
// once per process and level.
const eng::SpritePtr& levelPicture(int level, const eng::content::Theme& theme);
const eng::SpritePtr& lockedPicture(int level, const eng::content::Theme& theme);

}  // namespace cards
