// Floor and wall tiles. Both are 32 x 32 and seam with themselves: the noise
// repeats every 32 pixels and the brick courses divide the tile evenly.
#include <cmath>

#include "tools/art-gen/noise.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"

constexpr int kTile = 32;

double FloorGrain(int x, int y) {
  double t = 0.40;
  t += (TileNoise(x, y, 8, kTile, 11) - 0.5) * 0.20;
  t += (TileNoise(x, y, 4, kTile, 12) - 0.5) * 0.12;
  t += (WhiteNoise(x & 31, y & 31, 13) - 0.5) * 0.12;
  return t;
}

Picture PaintFloorTile() {
  Picture tile = MakePicture(kTile, kTile, kBlack);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      double t = FloorGrain(x, y);
      // A flagstone per cell: a fine joint along the top and left, the slab's
      // lit edge just inside it and its shaded edge on the far side.
      if (x == 0 || y == 0) t = 0.16 + (WhiteNoise(x, y, 14) - 0.5) * 0.06;
      else if (x == 1 || y == 1) t += 0.09;
      else if (x == kTile - 1 || y == kTile - 1) t -= 0.07;
      if (WhiteNoise(x, y, 15) > 0.985) t += 0.18;  // a few glints of mica
      tile.pixels[y * kTile + x] = Shade(kFloorRamp, t);
    }
  return tile;
}

Picture PaintWallTile() {
  constexpr int kCourse = 8;   // brick height with its joint
  constexpr int kBrick = 16;   // brick length with its joint
  Picture tile = MakePicture(kTile, kTile, kBlack);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const int course = y / kCourse;
      const int shifted = (x + (course % 2) * (kBrick / 2)) % kTile;
      const int brick = shifted / kBrick;
      const int bx = shifted % kBrick;  // 0 .. 15 inside the brick, 15 the joint
      const int by = y % kCourse;       // 0 .. 7 inside the course, 7 the joint
      double t;
      if (bx == kBrick - 1 || by == kCourse - 1) {
        t = 0.10 + (WhiteNoise(x, y, 21) - 0.5) * 0.08;
      } else {
        // Each brick fired a little differently, its face grained, its
        // top-left edge catching the light and its bottom-right in shade.
        t = 0.56 + (WhiteNoise(brick, course, 22) - 0.5) * 0.16;
        t += (TileNoise(x, y, 4, kTile, 23) - 0.5) * 0.10;
        t += (WhiteNoise(x, y, 24) - 0.5) * 0.08;
        if (by == 0 || bx == 0) t += 0.22;
        else if (by == kCourse - 2 || bx == kBrick - 2) t -= 0.20;
      }
      tile.pixels[y * kTile + x] = Shade(kWallRamp, t);
    }
  return tile;
}
