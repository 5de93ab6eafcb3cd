// The game's icon, for menus and the window: the player's craft on the floor
// (the marker picture, tex3), resampled to size x size RGB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art-gen/palette.h"
#include "tools/art-gen/picture.h"

std::vector<uint8_t> PaintIcon(const Picture& marker, const Palette& palette, int size);

// The sizes the hicolor icon theme gets, in pixels.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

// Writes echo-maze-N.png for every size and window_icon.inc (the window's
// icon as a C++ array) into directory. False with error set on failure.
bool WriteIcons(const std::string& directory, const Picture& marker, const Palette& palette,
                std::string& error);
