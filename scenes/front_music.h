#pragma once
// The template of the persistent music object that the front-end screens
// make when none is there: tagged "music", the menu music looping from the
// moment it is made, its volume scaled by the stored "music" level.
#include "platform/core/engine.h"

eng::Template frontMusicTemplate();
