// The size a graphics mode's window opens at, from what is remembered and
// this run's --scale, within the screen's usable area.
#pragma once

#include "platform/sdl/desktop_settings.h"

struct WindowSize {
  int width, height;
};

// The largest whole step of a mode that fits a size, never below 1.
int WholeStepWithin(int modeWidth, int modeHeight, int width, int height);

// runScale is --scale (0: none), usable the screen's area (0 x 0: not known).
// The step is --scale's, else the player's hand-made size where it belongs to
// this mode, else the remembered step; it is reduced to the largest one that
// fits the screen, never below 1x. Where even 1x does not fit, the window is
// the largest of the mode's proportions that does (the picture is shrunk).
WindowSize WindowSizeForMode(int modeWidth, int modeHeight, int runScale,
                             const DesktopSettings& remembered, int usableWidth,
                             int usableHeight);
