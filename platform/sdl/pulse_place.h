// Where the visual click's pulse goes in the window: around the picture in
// the black border when there is room for it, else a small lamp in the
// window's top right corner. Never anywhere in the frame buffer.
#pragma once

#include <SDL.h>

#include "platform/common/frame_convert.h"

// A border side this wide or wider holds a bar of the ring.
constexpr int kPulseMinBorder = 4;
constexpr int kPulseThickness = 8;
constexpr int kPulseLamp = 16;  // the corner lamp's side

// The amber of the pulse.
constexpr Uint8 kPulseRed = 255, kPulseGreen = 176, kPulseBlue = 0;

// Fills rects (room for 4) with the pulse's rectangles for a window of
// outWidth x outHeight showing the picture at layout; returns their number.
int PulseRects(const ScaleLayout& layout, int outWidth, int outHeight, SDL_Rect* rects);

// The rows of a sourceHeight-row picture at layout that lie under the pulse's
// rectangles, for putting the picture back when the pulse goes; false when
// the pulse lies wholly outside the picture.
bool PictureRowsUnder(const ScaleLayout& layout, int sourceHeight, const SDL_Rect* rects,
                      int count, int& firstRow, int& lastRow);
