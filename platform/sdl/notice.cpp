// A notice in the window for a few seconds, such as the one that says the
// clicks are shown as a pulse for want of a sound device. Like the pulse it
// is drawn over the window after the picture, never into the frame buffer:
// in the border above the picture where there is room, else over the
// window's top. Its text is in the text screen's font, light on black.
#include <cstdio>
#include <cstring>

#include "platform/common/text_font.h"
#include "platform/sdl/pulse_place.h"
#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int64_t kNoticeNs = 6000000000;  // on show this long after it comes
constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
constexpr int kMargin = 4;                 // around the text, in font pixels

char text[96] = "";
int64_t until = 0;
bool pending = false;  // it starts with the next picture the window shows
SDL_Surface* picture = nullptr;  // the text at 1x, made once

SDL_Surface* Picture() {
  if (picture != nullptr) return picture;
  const int length = static_cast<int>(std::strlen(text));
  picture = SDL_CreateRGBSurfaceWithFormat(0, length * kGlyphWidth + 2 * kMargin,
                                           kGlyphHeight + 2 * kMargin, 32, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return nullptr;
  SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 0, 0, 0));
  const Uint32 ink = SDL_MapRGB(picture->format, 0xFF, 0xFF, 0xFF);
  auto* pixels = static_cast<Uint8*>(picture->pixels);
  for (int i = 0; i < length; ++i) {
    const uint8_t* glyph = kTextFont[static_cast<uint8_t>(text[i])];
    for (int y = 0; y < kGlyphHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(pixels + (y + kMargin) * picture->pitch);
      for (int x = 0; x < kGlyphWidth; ++x) {
        if ((glyph[y] & (0x80 >> x)) != 0) row[kMargin + i * kGlyphWidth + x] = ink;
      }
    }
  }
  return picture;
}

}  // namespace

void NoticeShow(const char* line) {
  std::snprintf(text, sizeof text, "%s", line);
  if (picture != nullptr) SDL_FreeSurface(picture);
  picture = nullptr;
  pending = true;
  until = 0;
}

bool NoticeDue() {
  if (pending) {
    pending = false;
    until = MonotonicNs() + kNoticeNs;
  }
  return until != 0 && MonotonicNs() < until;
}

bool NoticePlace(const ScaleLayout& layout, int outWidth, int outHeight, SDL_Rect& place) {
  SDL_Surface* shown = Picture();
  if (shown == nullptr || outWidth <= 0 || outHeight <= 0) return false;
  // Twice the size where the window is wide enough for it to stay whole.
  const int step = outWidth >= 3 * shown->w ? 2 : 1;
  place.w = shown->w * step < outWidth ? shown->w * step : outWidth;
  place.h = shown->h * step < outHeight ? shown->h * step : outHeight;
  place.x = (outWidth - place.w) / 2;
  // In the border above the picture, clear of the pulse's ring, when it is
  // that high; else at the window's top.
  const int room = layout.y - kPulseThickness;
  place.y = room >= place.h ? (room - place.h) / 2 : 0;
  return true;
}

void NoticeDraw(SDL_Surface* surface, const SDL_Rect& place) {
  SDL_Surface* shown = Picture();
  if (shown == nullptr) return;
  SDL_Rect target = place;
  SDL_BlitScaled(shown, nullptr, surface, &target);
}

SDL_Surface* NoticePicture() { return Picture(); }
