#pragma once
// The size of a window as the X server has it, which is not always what SDL
// reports: asked for fullscreen with no window manager to carry it out, SDL
// reports the display's size for a window that stayed as it was. Asked
// through the SDL and Xlib the game has loaded (it links neither), in a file
// of its own so that Xlib's macros reach nothing else.
struct SDL_Window;

namespace eng {

// False off X, or when the libraries do not answer.
bool x11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace eng
