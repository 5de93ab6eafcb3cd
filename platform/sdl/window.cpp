// The desktop machine's one window. The graphics mode (display.cpp) and the
// text mode (text_display.cpp) draw into it in turn; this file alone opens,
// shows, hides, switches to fullscreen and closes it, hands the player's
// events to the mode that draws, and saves the screenshots the modes draw.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/common/screenshot.h"
#include "platform/sdl/desktop_program.h"
#include "platform/sdl/sdl_machine.h"

namespace {

SDL_Window* window = nullptr;
WindowUse use = WindowUse::kNone;

}  // namespace

SDL_Window* WindowOpen(WindowUse forUse, int width, int height) {
  WindowClose();
  window = SDL_CreateWindow(RunningProgram().title, SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return nullptr;
  use = forUse;
  SetWindowIcon(window);
  return window;
}

void WindowShow() {
  if (window == nullptr) return;
  RememberDisplayConnection(window);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
}

SDL_Window* WindowFor(WindowUse forUse) { return use == forUse ? window : nullptr; }

void WindowHandTo(WindowUse forUse) {
  if (window != nullptr) use = forUse;
}

bool WindowFullscreen() {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowToggleFullscreen() {
  if (window == nullptr) return;
  SDL_SetWindowFullscreen(window, WindowFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The player's choice, remembered.
  PlayerSetFullscreen(WindowFullscreen());
  if (use == WindowUse::kGraphics) {
    DisplayRedrawAll();
  } else {
    TextDisplayRedrawAll();
  }
}

void WindowHide() {
  if (window != nullptr) SDL_HideWindow(window);
}

void WindowClose() {
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  use = WindowUse::kNone;
}

void WindowEvent(const SDL_WindowEvent& event) {
  if (use == WindowUse::kGraphics) {
    DisplayWindowEvent(event);
  } else {
    TextDisplayWindowEvent(event);
  }
}

void WindowWriteScreenshot() {
  int width = 0, height = 0;
  uint8_t* rgb =
      DisplayInGraphics() ? DisplayPictureRgb(width, height) : TextDisplayPictureRgb(width, height);
  if (rgb == nullptr) return;
  const char* program = ProgramName();
  char name[64];
  if (WriteScreenshot(rgb, width, height, name, sizeof name)) {
    // Where it is: the folder is the player's (the current directory).
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) std::snprintf(here, sizeof here, ".");
    std::fprintf(stderr, "%s: picture saved as %s/%s\n", program, here, name);
  } else {
    std::fprintf(stderr, "%s: cannot save the picture: %s\n", program, std::strerror(errno));
  }
  std::free(rgb);
}
