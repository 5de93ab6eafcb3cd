// The screen setup draws once at start: the title row, the shaded
// background, the window's shadow and the window.
#pragma once

#include <algorithm>

#include "setup/menu.h"
#include "shared/video_modes.h"

// Row 1, black on light grey; at most 79 characters.
constexpr const char* kTitleBanner = "Echo Maze - ustawienia";

// The window: columns 21 to 61, from row 8 to one blank row below the
// tallest of its contents, the menu's items or the resolution chooser's
// heading and modes (rows 9 to 14 with six of each, so the window ends on
// row 15).
constexpr int kWindowLeft = 21;
constexpr int kWindowRight = 61;
constexpr int kWindowCentre = 41;  // texts are centred on it
constexpr int kWindowTop = 8;
constexpr int kWindowFirstRow = kWindowTop + 1;  // where the contents start
constexpr int kWindowBottom =
    kWindowFirstRow + std::max(kMenuItemCount, 1 + kVideoModeCount);
// The rows that the menu and the dialogs repaint (the last row keeps its colour).
constexpr int kWindowRepaintBottom = kWindowBottom - 1;
static_assert(kWindowBottom + 1 <= 25, "the window and its shadow below it fit the screen");

constexpr unsigned char kShadeCharacter = 0xB2;  // dense shade in code page 852

void DrawStaticScreen();
