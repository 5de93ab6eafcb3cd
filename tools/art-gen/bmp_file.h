// Writing a picture as the 8-bit bitmap the game reads: 40-byte info header,
// a full 256-entry colour table, pixel data at byte 1078, rows bottom-up.
#pragma once

#include <string>

#include "tools/art-gen/palette.h"
#include "tools/art-gen/picture.h"

constexpr int kBitmapPixelOffset = 1078;

// Writes beside the target and renames over it, so a failure leaves any old
// file whole. Returns false with a message in `error` on failure.
bool WriteBitmap(const std::string& path, const Picture& picture, const Palette& palette, std::string& error);
