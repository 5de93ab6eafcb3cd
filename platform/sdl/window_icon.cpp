// The window's icon: the game's own, painted by art-gen at build time.
#include "platform/sdl/sdl_machine.h"
#include "window_icon.inc"

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIcon), kWindowIconSize, kWindowIconSize, 24,
      kWindowIconSize * 3, SDL_PIXELFORMAT_RGB24);
  if (icon == nullptr) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
