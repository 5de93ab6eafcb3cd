// The text picture (720 x 400 pixels of 0x00RRGGBB) into a 32-bit window
// picture: scaled by the layout's whole number, pixel for pixel, or, when the
// window is smaller than the picture, shrunk by averaging the source areas
// (never by dropping lines).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/frame_convert.h"

// Writes the layout's rectangle of output (rows pitch bytes apart); the rest
// is left as it is. Each pixel's channels go where pixelLayout puts them.
void ScaleTextPicture(const uint32_t* picture, const ScaleLayout& layout,
                      const PixelLayout& pixelLayout, uint8_t* output, size_t pitch);
