// The size a mode's window opens at: the remembered whole step or this run's
// --scale, reduced to what fits the screen, never below 1x; the player's own
// size only in the mode it was given in.
#include <gtest/gtest.h>

#include "platform/sdl/window_size.h"

namespace {

DesktopSettings Remembered(int scale, int width = 0, int height = 0, int modeWidth = 0,
                           int modeHeight = 0) {
  DesktopSettings settings;
  settings.scale = scale;
  settings.windowWidth = width;
  settings.windowHeight = height;
  settings.modeWidth = modeWidth;
  settings.modeHeight = modeHeight;
  return settings;
}

TEST(WindowSize, ForEachModeAndWhatIsRemembered) {
  struct Case {
    const char* what;
    int modeWidth, modeHeight, runScale;
    DesktopSettings remembered;
    int usableWidth, usableHeight;
    int width, height;
  };
  const Case cases[] = {
      {"nothing remembered: 1x", 640, 480, 0, Remembered(1), 1920, 1160, 640, 480},
      {"the remembered step", 640, 480, 0, Remembered(2), 1920, 1160, 1280, 960},
      {"the step of another mode's window", 1024, 768, 0, Remembered(2), 2560, 1600, 2048, 1536},
      {"reduced to the step that fits", 1024, 768, 0, Remembered(2), 1920, 1160, 1024, 768},
      {"reduced by more than one step", 320, 200, 0, Remembered(8), 1920, 1160, 1600, 1000},
      {"the player's size in its own mode", 640, 480, 0, Remembered(1, 900, 700, 640, 480), 1920,
       1160, 900, 700},
      {"the player's size is not another mode's", 1024, 768, 0,
       Remembered(1, 900, 700, 640, 480), 1920, 1160, 1024, 768},
      {"the player's size of an unknown mode: its step", 640, 480, 0,
       Remembered(1, 1300, 970), 1920, 1160, 1280, 960},
      {"the player's size smaller than an unknown mode: 1x", 1024, 768, 0,
       Remembered(1, 900, 700), 1920, 1160, 1024, 768},
      {"--scale over the remembered step", 640, 480, 3, Remembered(1), 1920, 1600, 1920, 1440},
      {"--scale over the player's size", 640, 480, 1, Remembered(2, 1300, 970, 640, 480), 1920,
       1160, 640, 480},
      {"--scale reduced to what fits", 640, 480, 4, Remembered(1), 1920, 1160, 1280, 960},
      {"1x does not fit: the screen's size, same proportions", 1280, 1024, 0, Remembered(1),
       1366, 740, 925, 740},
      {"a player's size larger than the screen", 640, 480, 0,
       Remembered(1, 2000, 1500, 640, 480), 1000, 1000, 1000, 750},
      {"the screen not known", 640, 480, 0, Remembered(3), 0, 0, 1920, 1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowSize size = WindowSizeForMode(c.modeWidth, c.modeHeight, c.runScale, c.remembered,
                                              c.usableWidth, c.usableHeight);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(WindowSize, TheWholeStepASizeHolds) {
  EXPECT_EQ(WholeStepWithin(640, 480, 1300, 970), 2);
  EXPECT_EQ(WholeStepWithin(640, 480, 1920, 960), 2);  // the shorter side decides
  EXPECT_EQ(WholeStepWithin(640, 480, 600, 400), 1);   // never below 1
  EXPECT_EQ(WholeStepWithin(0, 0, 600, 400), 1);
}

}  // namespace
