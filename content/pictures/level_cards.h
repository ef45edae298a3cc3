#pragma once
// The level select's card pictures, painted in code from each level's scenery
// theme: its sky, sun or moon, mountains, ground and the kind of roadside it
// has, with the road running off to the horizon. The locked picture is the
// same scene drained of colour, darkened, under a padlock.
#include <chrono>

#include "content/meshes/theme.h"
#include "platform/ui/sprite.h"

namespace cards {

inline constexpr int kPictureWidth = 384;
inline constexpr int kPictureHeight = 256;

// The picture of a level (its number seeds the details) in its theme; made
// once per process and level, on the game's thread. A level's locked picture
// is made with its own, from the same colours.
const eng::SpritePtr& levelPicture(int level, const eng::content::Theme& theme);
const eng::SpritePtr& lockedPicture(int level, const eng::content::Theme& theme);

// Paints a level's two pictures ahead, a row at a time, until `until` (at
// least one row); true once both are made. The menus call it every frame for
// each level in turn, so that the level select finds them made: painting all
// twenty at once held up its first frame by a quarter of a second (over a
// second in the browser).
bool paintAhead(int level, const eng::content::Theme& theme, std::chrono::steady_clock::time_point until);

// Lets go of every picture made (and any half painted): a race has no use
// for the forty pictures and their GPU copies (some 30 MB), and the menus
// paint them ahead again on the way back to the level select. A picture
// still shown keeps its own until its image goes.
void releasePictures();

}  // namespace cards
