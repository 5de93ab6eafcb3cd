// What the desktop remembers between runs: the player's own choices in the
// window, never a run's options (--fullscreen, --window, --scale).
#pragma once

struct DesktopSettings {
  // The whole step of the screen mode a window opens at.
  int scale = 1;
  // A size the player gave the window by hand (0: none), and the screen mode
  // it was given in (0: not known, as in a file that named only the size).
  // It holds only while the game runs in that mode.
  int windowWidth = 0, windowHeight = 0;
  int modeWidth = 0, modeHeight = 0;
  bool fullscreen = false;
  bool visualClicks = false;
};
