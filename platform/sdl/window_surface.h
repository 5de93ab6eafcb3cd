// Drawing into a window's own surface (MIT-SHM on X11): 32-bit pixels with
// 8-bit channels are written directly; any other format is drawn into a
// 32-bit shadow surface and blitted over it.
#pragma once

#include <SDL.h>

#include "platform/common/frame_convert.h"

// Where the channels of the pixels to write go (kXrgb8888 for the shadow).
PixelLayout SurfacePixelLayout(const SDL_PixelFormat* format);

// The surface to write into, locked: the window's own, or shadow (made as
// needed, the window surface's size); black all over when clear (the
// letterbox). Null when there is none.
SDL_Surface* BeginSurfaceDrawing(SDL_Surface* surface, SDL_Surface*& shadow, bool clear);

// Unlocks target and brings sent over from the shadow where one was used.
void EndSurfaceDrawing(SDL_Surface* surface, SDL_Surface* target, const SDL_Rect& sent);

// EndSurfaceDrawing, then sends sent to the screen.
void FinishSurfaceDrawing(SDL_Window* window, SDL_Surface* surface, SDL_Surface* target,
                          const SDL_Rect& sent);
