// Where the visual click's pulse goes: a ring in the black border around the
// picture when there is room, else a lamp in the window's corner; never over
// the picture while there is a border.
#include <gtest/gtest.h>

#include "platform/common/frame_convert.h"
#include "platform/sdl/pulse_place.h"

namespace {

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const SDL_Rect& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height && r.w > 0 && r.h > 0;
}

TEST(PulsePlace, ARingInTheBorderThatNeverTouchesThePicture) {
  struct Case {
    int outWidth, outHeight;
    int bars;
  };
  const Case cases[] = {
      {1920, 1080, 4},  // 2x with borders all round
      {700, 480, 2},    // bars left and right only
      {640, 520, 2},    // bars above and below only
      {643, 480, 0},    // too thin a border: the lamp
      {640, 480, 0},    // the picture fills the window: the lamp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outWidth) + "x" + std::to_string(c.outHeight));
    const ScaleLayout layout = ComputeScaleLayout(640, 480, c.outWidth, c.outHeight);
    const SDL_Rect picture = {layout.x, layout.y, layout.width, layout.height};
    SDL_Rect rects[4];
    const int count = PulseRects(layout, c.outWidth, c.outHeight, rects);
    if (c.bars == 0) {
      ASSERT_EQ(count, 1);
      EXPECT_EQ(rects[0].w, kPulseLamp);
      EXPECT_EQ(rects[0].h, kPulseLamp);
      EXPECT_EQ(rects[0].x + rects[0].w, c.outWidth);  // the top right corner
      EXPECT_EQ(rects[0].y, 0);
      continue;
    }
    ASSERT_EQ(count, c.bars);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(Inside(rects[i], c.outWidth, c.outHeight)) << i;
      EXPECT_FALSE(Overlaps(rects[i], picture)) << i;
      // Against the picture's edge, so the eye finds it at once.
      const bool touches = rects[i].x + rects[i].w == picture.x ||
                           rects[i].x == picture.x + picture.w ||
                           rects[i].y + rects[i].h == picture.y ||
                           rects[i].y == picture.y + picture.h;
      EXPECT_TRUE(touches) << i;
      EXPECT_LE(std::min(rects[i].w, rects[i].h), kPulseThickness);
    }
  }
}

TEST(PulsePlace, TheRowsUnderTheLampAreThePicturesTopRows) {
  struct Case {
    int outWidth, outHeight, firstRow, lastRow;
  };
  const Case cases[] = {
      {640, 480, 0, kPulseLamp - 1},       // 1x: one row per row
      {1280, 960, 0, kPulseLamp / 2 - 1},  // 2x: two output rows per row
      {320, 240, 0, 2 * kPulseLamp - 1},   // shrunk: two rows per output row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outWidth));
    const ScaleLayout layout = ComputeScaleLayout(640, 480, c.outWidth, c.outHeight);
    SDL_Rect rects[4];
    const int count = PulseRects(layout, c.outWidth, c.outHeight, rects);
    int first = -1, last = -1;
    ASSERT_TRUE(PictureRowsUnder(layout, 480, rects, count, first, last));
    EXPECT_EQ(first, c.firstRow);
    EXPECT_EQ(last, c.lastRow);
  }
  // The ring lies outside the picture: nothing under it.
  const ScaleLayout bordered = ComputeScaleLayout(640, 480, 1920, 1080);
  SDL_Rect rects[4];
  const int count = PulseRects(bordered, 1920, 1080, rects);
  int first, last;
  EXPECT_FALSE(PictureRowsUnder(bordered, 480, rects, count, first, last));
}

TEST(PulsePlace, ATinyWindowGetsALampThatFits) {
  const ScaleLayout layout = ComputeScaleLayout(640, 480, 8, 6);
  SDL_Rect rect;
  ASSERT_EQ(PulseRects(layout, 8, 6, &rect), 1);
  EXPECT_TRUE(Inside(rect, 8, 6));
}

}  // namespace
