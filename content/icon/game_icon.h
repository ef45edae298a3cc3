#pragma once
// The game's icon, painted in code at any size: a dark rounded square with
// the rev dial's arc, its red zone and the needle (the browser page's
// icon.svg draws the same shapes). The window's icon and the desktop's
// hicolor icons are both painted here, so they never drift apart.
#include <cstdint>
#include <vector>

namespace content {

// size x size pixels, RGBA, rows from the top; the corners are transparent.
std::vector<uint8_t> paintGameIcon(int size);

}  // namespace content
