#include "platform/sdl/pulse_place.h"

#include <algorithm>

int PulseRects(const ScaleLayout& layout, int outWidth, int outHeight, SDL_Rect* rects) {
  const int left = layout.x;
  const int top = layout.y;
  const int right = outWidth - layout.x - layout.width;
  const int bottom = outHeight - layout.y - layout.height;
  int count = 0;
  // Bars against the picture's edges, as thick as the border allows; the top
  // and bottom bars reach over the side bars' corners.
  const int leftBar = left >= kPulseMinBorder ? std::min(left, kPulseThickness) : 0;
  const int rightBar = right >= kPulseMinBorder ? std::min(right, kPulseThickness) : 0;
  const int topBar = top >= kPulseMinBorder ? std::min(top, kPulseThickness) : 0;
  const int bottomBar = bottom >= kPulseMinBorder ? std::min(bottom, kPulseThickness) : 0;
  const int spanX = layout.x - leftBar;
  const int spanWidth = layout.width + leftBar + rightBar;
  if (topBar > 0) rects[count++] = {spanX, layout.y - topBar, spanWidth, topBar};
  if (bottomBar > 0) rects[count++] = {spanX, layout.y + layout.height, spanWidth, bottomBar};
  if (leftBar > 0) rects[count++] = {layout.x - leftBar, layout.y, leftBar, layout.height};
  if (rightBar > 0) rects[count++] = {layout.x + layout.width, layout.y, rightBar, layout.height};
  if (count > 0) return count;
  const int side = std::min({kPulseLamp, outWidth, outHeight});
  rects[0] = {outWidth - side, 0, side, side};
  return side > 0 ? 1 : 0;
}

bool PictureRowsUnder(const ScaleLayout& layout, int sourceHeight, const SDL_Rect* rects,
                      int count, int& firstRow, int& lastRow) {
  const SDL_Rect picture = {layout.x, layout.y, layout.width, layout.height};
  bool under = false;
  for (int i = 0; i < count; ++i) {
    SDL_Rect overlap;
    if (layout.height <= 0 || !SDL_IntersectRect(&rects[i], &picture, &overlap)) continue;
    // Output rows to the source rows they show, whatever the scale: a
    // shrunk picture shows several source rows in one output row.
    const int end = overlap.y + overlap.h - layout.y;
    const int top = (overlap.y - layout.y) * sourceHeight / layout.height;
    const int bottom =
        std::min(sourceHeight - 1, (end * sourceHeight + layout.height - 1) / layout.height - 1);
    firstRow = under ? std::min(firstRow, top) : top;
    lastRow = under ? std::max(lastRow, bottom) : bottom;
    under = true;
  }
  return under;
}
