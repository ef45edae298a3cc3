#pragma once
// SDL2, opened on first use. On a desktop Linux SDL2 brings some fifty
// shared libraries (X11, Wayland, PulseAudio and what they need), about 8 ms
// of every process start; the headless game never calls SDL, so it never
// maps them. The window opens the library (openSdl) before anything else
// asks for it; everything else calls through sdl(). The browser build links
// SDL into the page, and the table holds its functions directly.
#include <SDL.h>

#include <string>

namespace eng {

// Every SDL function the game calls, without the SDL_ prefix.
#define ENG_SDL_FUNCTIONS(X)                                                                                   \
  X(SetHintWithPriority) X(GetHintBoolean) X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError)            \
  X(GetCurrentVideoDriver) X(Delay) X(PollEvent) X(StartTextInput) X(StopTextInput)                           \
  X(CreateWindow) X(DestroyWindow) X(ShowWindow) X(SetWindowSize) X(SetWindowFullscreen) X(GetWindowSize)      \
  X(GetWindowID) X(GetWindowFromID) X(GetWindowFlags) X(SetWindowIcon) X(CreateRGBSurfaceWithFormatFrom)      \
  X(FreeSurface) X(GetWindowDisplayIndex) X(GetDisplayBounds) X(SetWindowPosition) X(SetWindowBordered)      \
  X(GL_LoadLibrary) X(GL_UnloadLibrary) X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_CreateContext)           \
  X(GL_DeleteContext) X(GL_MakeCurrent) X(GL_SwapWindow) X(GL_GetDrawableSize)                                 \
  X(IsGameController) X(GameControllerOpen) X(GameControllerClose) X(GameControllerName)                      \
  X(GameControllerGetJoystick) X(JoystickInstanceID)

struct SdlApi {
#define ENG_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  ENG_SDL_FUNCTIONS(ENG_SDL_POINTER)
#undef ENG_SDL_POINTER
};

// Opens SDL2 once; false, with the reason in error, when it cannot be
// loaded or lacks a function. Later calls answer the same.
bool openSdl(std::string& error);

// The functions, opening SDL2 if no one has yet. Only code that runs with a
// window calls this; if SDL2 cannot be loaded it logs why and stops the game.
const SdlApi& sdl();

namespace detail {
// The loader itself, for the tests: the library file to open.
bool loadSdlFrom(const char* file, SdlApi& api, std::string& error);
}  // namespace detail

}  // namespace eng
