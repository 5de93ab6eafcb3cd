// What a gamepad's controls mean to the game: each becomes one key of the PC
// keyboard, so the program sees a pad exactly as it sees the keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>

enum PadKey : int {
  kPadUp,
  kPadDown,
  kPadLeft,
  kPadRight,
  kPadEsc,
  kPadAnyKey,  // the title screen's "press any key"
  kPadF3,
  kPadF6,
  kPadF9,
  kPadKeyCount,
};

// The keyboard key a pad key stands for.
SDL_Scancode PadKeyScancode(PadKey key);

// The pad key of a controller button, or -1 for a button that does nothing:
// the D-pad is the arrows, Start and B are Esc, A and the other face buttons
// are "any key", Back is F3, the left shoulder F6 and the right one F9.
int PadKeyOfButton(int button);

// A stick direction is pressed once the stick is pushed beyond half-way and
// released once it is back inside three-eighths, so a stick resting near the
// edge of the dead zone does not flicker between the two.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 12288;

// Whether a stick axis holds the arrow on its positive side (positive true)
// or its negative side, given the axis value and whether it held it before.
bool StickHolds(bool heldBefore, int axisValue, bool positive);

// The automatic repeat of a held pad key, at the PC keyboard's own rate:
// first after half a second, then 10.9 times a second.
constexpr int64_t kPadRepeatDelayNs = 500000000;
constexpr int64_t kPadRepeatPeriodNs = 91743119;
