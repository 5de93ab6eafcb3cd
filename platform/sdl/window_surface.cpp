#include "platform/sdl/window_surface.h"

#include <cstring>

namespace {

bool Direct(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
         format->Bloss == 0;
}

}  // namespace

PixelLayout SurfacePixelLayout(const SDL_PixelFormat* format) {
  if (!Direct(format)) return kXrgb8888;  // drawn into the 32-bit shadow, then blitted
  return {format->Rshift, format->Gshift, format->Bshift, format->Amask};
}

SDL_Surface* BeginSurfaceDrawing(SDL_Surface* surface, SDL_Surface*& shadow, bool clear) {
  SDL_Surface* target = surface;
  if (!Direct(surface->format)) {
    if (shadow == nullptr) {
      shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    if (shadow == nullptr) return nullptr;
    target = shadow;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return nullptr;
  if (clear) {
    for (int y = 0; y < target->h; ++y) {
      std::memset(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch,
                  0, static_cast<size_t>(target->w) * 4);
    }
  }
  return target;
}

void EndSurfaceDrawing(SDL_Surface* surface, SDL_Surface* target, const SDL_Rect& sent) {
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_Rect rect = sent;
  if (target != surface) SDL_BlitSurface(target, &rect, surface, &rect);
}

void FinishSurfaceDrawing(SDL_Window* window, SDL_Surface* surface, SDL_Surface* target,
                          const SDL_Rect& sent) {
  EndSurfaceDrawing(surface, target, sent);
  SDL_UpdateWindowSurfaceRects(window, &sent, 1);
}
