/*
 * Works out an opening window size from two kinds of source. A run scale or a remembered step
 * becomes a whole multiple of the mode, lowered until it fits, while a remembered size for this
 * very mode is taken as it stands. Either way the result passes one last screen check, which
 * shrinks it in proportion if it is still too large.
 */
#include "platform/sdl/window_size.h"

#include <algorithm>

#include "platform/common/frame_convert.h"

int WholeStepWithin(int modeWidth, int modeHeight, int width, int height) {
  if (modeWidth <= 0 || modeHeight <= 0) return 1;
  return std::max(1, std::min(width / modeWidth, height / modeHeight));
}

WindowSize WindowSizeForMode(int modeWidth, int modeHeight, int runScale,
                             const DesktopSettings& remembered, int usableWidth,
                             int usableHeight) {
  const bool screenKnown = usableWidth > 0 && usableHeight > 0;
  auto fits = [&](int width, int height) {
    return !screenKnown || (width <= usableWidth && height <= usableHeight);
  };
  // What fits of a size: itself, else the largest of its proportions.
  auto within = [&](int width, int height) -> WindowSize {
    if (fits(width, height)) return {width, height};
    const ScaleLayout fit = ComputeScaleLayout(width, height, usableWidth, usableHeight);
    return {fit.width, fit.height};
  };
  int step = remembered.scale;
  if (runScale > 0) {
    step = runScale;
  } else if (remembered.windowWidth > 0 && remembered.windowHeight > 0) {
    if (remembered.modeWidth == modeWidth && remembered.modeHeight == modeHeight) {
      return within(remembered.windowWidth, remembered.windowHeight);
    }
    // A size of a mode not known: the step it held.
    if (remembered.modeWidth == 0) {
      // For example, a remembered 1000 x 700 window in a 320 x 200 mode gives min(3, 3), so step
      // 3.
      step = WholeStepWithin(modeWidth, modeHeight, remembered.windowWidth,
                             remembered.windowHeight);
    }
  }
  step = std::max(step, 1);
  while (step > 1 && !fits(modeWidth * step, modeHeight * step)) --step;
  return within(modeWidth * step, modeHeight * step);
}
