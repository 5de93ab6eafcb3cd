// The one 256-colour palette that every picture of the game is drawn in.
// Colours are kept as the display's 6-bit components (0 to 63), so nothing
// is lost when the game turns the file's 8-bit table back into them.
#pragma once

#include <array>
#include <cstdint>

struct Colour6 {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

using Palette = std::array<Colour6, 256>;

// A run of palette entries from dark to light.
struct Ramp {
  uint8_t first;
  uint8_t count;
};

constexpr uint8_t kBlack = 0;  // the cleared screen and the end of every fade
constexpr Ramp kFloorRamp{1, 16};    // cool slate of the floor
constexpr Ramp kWallRamp{17, 24};    // terracotta brick
constexpr Ramp kHullRamp{41, 24};    // teal hull of the player's craft
constexpr Ramp kFlameRamp{65, 16};   // ember to yellow-white: nose and engine
constexpr Ramp kGoldRamp{81, 32};    // the title letters
constexpr Ramp kSkyRamp{113, 32};    // deep navy to pale sky: waves and shadows
constexpr Ramp kSteelRamp{145, 16};  // blue-grey panels
constexpr Ramp kGreyRamp{161, 16};   // neutral grey to white
// The game sets these two itself for the loading bar; no picture uses them.
constexpr uint8_t kLoadingBarDark = 196;
constexpr uint8_t kLoadingBarLight = 197;

Palette BuildPalette();

// The entry of a ramp for a brightness t in [0, 1] (clamped).
uint8_t Shade(Ramp ramp, double t);
// As Shade, with an ordered dither between neighbouring entries at (x, y).
uint8_t ShadeDithered(Ramp ramp, double t, int x, int y);

// The 8-bit component that the bitmap stores for a 6-bit one: div 4 gives
// the 6-bit value back, and the low bits repeat the top ones as the display does.
constexpr uint8_t StoredComponent(uint8_t component6) {
  return static_cast<uint8_t>(((component6 & 63) << 2) | ((component6 & 63) >> 4));
}
