// Text mode in the window: text memory drawn as the VGA text picture (720 x
// 400, platform/common/text_picture.h) at every refresh that changes what it
// shows (text, cursor, blink), scaled by the largest whole number that fits
// the window, pixel for pixel, with black bars around it (shrunk smoothly in a
// window smaller than the picture).
//
// The game's window goes on as the text window when the game returns to text
// mode; setup opens one of its own at the start.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"
#include "machine/refresh.h"
#include "platform/common/frame_convert.h"
#include "platform/common/text_memory.h"
#include "platform/common/text_picture.h"
#include "platform/common/text_scale.h"
#include "platform/common/text_screen.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/window_surface.h"

namespace {


SDL_Surface* shadow = nullptr;  // for window surfaces that are not 32-bit
bool hidden = false;
bool redrawAll = true;
int surfaceWidth = -1, surfaceHeight = -1;
ScaleLayout layout = {};

uint32_t picture[kTextPictureWidth * kTextPictureHeight];
ShownTextPicture shown = {};

RefreshTimeline refreshes;  // on the monotonic clock, in nanoseconds
int64_t refreshShown = -1;
char failure[512] = "";

// The window while the text mode draws in it (window.cpp owns it).
SDL_Window* TextWindow() { return WindowFor(WindowUse::kText); }

// Draws the picture anew when what it shows has changed; true if it did.
bool UpdatePicture(int64_t refresh) {
  return UpdateTextPicture(MachineTextMemory(), TextMemoryCursor(), refresh, shown, picture);
}

void Show(bool pictureChanged) {
  SDL_Window* window = TextWindow();
  if (window == nullptr || hidden) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  if (surface->w != surfaceWidth || surface->h != surfaceHeight) {
    surfaceWidth = surface->w;
    surfaceHeight = surface->h;
    layout = ComputeScaleLayout(kTextPictureWidth, kTextPictureHeight, surfaceWidth, surfaceHeight);
    if (shadow != nullptr) SDL_FreeSurface(shadow);
    shadow = nullptr;
    redrawAll = true;
  }
  if (!redrawAll && !pictureChanged) return;
  if (layout.width <= 0 || layout.height <= 0) return;
  // A redraw of everything paints the letterbox black first.
  SDL_Surface* target = BeginSurfaceDrawing(surface, shadow, redrawAll);
  if (target == nullptr) return;
  ScaleTextPicture(picture, layout, SurfacePixelLayout(surface->format),
                   static_cast<uint8_t*>(target->pixels), static_cast<size_t>(target->pitch));
  SDL_Rect sent = {0, 0, surface->w, surface->h};
  if (!redrawAll) sent = {layout.x, layout.y, layout.width, layout.height};
  redrawAll = false;
  FinishSurfaceDrawing(window, surface, target, sent);
}

void Begin() {
  hidden = false;
  redrawAll = true;
  shown.valid = false;
  surfaceWidth = surfaceHeight = -1;
  refreshes.start = MonotonicNs();
  refreshShown = -1;
}

int64_t RefreshNow() { return RefreshIndex(refreshes, MonotonicNs()); }

}  // namespace

bool TextDisplayOpen() {
  if (TextWindow() != nullptr) return !hidden;
  failure[0] = '\0';
  if (!StartVideo()) {
    std::snprintf(failure, sizeof failure, "no display: %s", SDL_GetError());
    return false;
  }
  int width = kTextPictureWidth, height = kTextPictureHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (width > usable.w || height > usable.h)) {
    ScaleLayout fit = ComputeScaleLayout(width, height, usable.w, usable.h);
    width = fit.width;
    height = fit.height;
  }
  SDL_Window* window = WindowOpen(WindowUse::kText, width, height);
  if (window == nullptr) {
    std::snprintf(failure, sizeof failure, "cannot open a window: %s", SDL_GetError());
    return false;
  }
  if (SDL_GetWindowSurface(window) == nullptr) {
    std::snprintf(failure, sizeof failure, "cannot draw into the window: %s", SDL_GetError());
    WindowClose();
    return false;
  }
  Begin();
  WindowShow();
  return true;
}

const char* TextDisplayFailure() { return failure; }

bool TextDisplayShown() { return TextWindow() != nullptr && !hidden; }

void TextDisplayAdopt() {
  // Whatever the text mode drew with before goes; the window stays.
  if (shadow != nullptr) SDL_FreeSurface(shadow);
  shadow = nullptr;
  hidden = false;
  WindowHandTo(WindowUse::kText);
  // The window keeps its size and fullscreen as the player had them: the
  // text picture goes in it at the largest whole step that fits, centred.
  // Only a window too small for the picture at 1x (a 640 x 480 one) becomes
  // the picture's size, so no line of the text is lost.
  SDL_Window* window = TextWindow();
  if (window == nullptr) return;
  int width, height;
  SDL_GetWindowSize(window, &width, &height);
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0 &&
      (width < kTextPictureWidth || height < kTextPictureHeight)) {
    SDL_SetWindowSize(window, kTextPictureWidth, kTextPictureHeight);
  }
  Begin();
}

void TextDisplayRefreshIfDue() {
  if (TextWindow() == nullptr || hidden) return;
  const int64_t index = RefreshNow();
  if (index <= refreshShown && !redrawAll) return;
  refreshShown = index;
  Show(UpdatePicture(index));
}

void TextDisplayWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      redrawAll = true;
      if (shown.valid) Show(false);
      break;
    default:
      break;
  }
}

void TextDisplayRedrawAll() { redrawAll = true; }

uint8_t* TextDisplayPictureRgb(int& width, int& height) {
  if (!shown.valid) UpdatePicture(RefreshNow());
  const size_t count = static_cast<size_t>(kTextPictureWidth) * kTextPictureHeight;
  uint8_t* rgb = static_cast<uint8_t*>(std::malloc(count * 3));
  if (rgb == nullptr) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    rgb[i * 3 + 0] = static_cast<uint8_t>(picture[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(picture[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(picture[i]);
  }
  width = kTextPictureWidth;
  height = kTextPictureHeight;
  return rgb;
}

void TextDisplayHide() {
  WindowHide();
  hidden = true;
}

void TextDisplayClose() {
  if (shadow != nullptr) SDL_FreeSurface(shadow);
  if (TextWindow() != nullptr) WindowClose();
  shadow = nullptr;
  hidden = false;
}
