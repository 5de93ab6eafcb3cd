// The player's craft, nose up: a teal arrowhead with a glowing yellow nose,
// a dark canopy and an engine flame in the notch at its tail. The other three
// facings are this picture turned, so they match pixel for pixel.
#include <cmath>

#include "tools/art-gen/mask.h"
#include "tools/art-gen/noise.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"

constexpr int kSize = 32;
constexpr double kAxis = 16.0;  // the craft is mirror-symmetric about x = 16

struct Point {
  double x;
  double y;
};

// Nose, right wing tip, tail notch, left wing tip.
static const Point kHull[4] = {{16.0, 2.0}, {28.0, 28.5}, {16.0, 21.0}, {4.0, 28.5}};

static bool InsidePolygon(const Point* corners, int count, double x, double y) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Point& a = corners[i];
    const Point& b = corners[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Share of a pixel covered by the hull, from 4 x 4 samples.
static double HullCoverage(int px, int py) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (InsidePolygon(kHull, 4, px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0)) ++hits;
  return hits / 16.0;
}

static bool InFlame(int px, int py) {
  const double x = px + 0.5 - kAxis;
  const double y = py + 0.5;
  return y > 21.0 && y < 27.5 && std::fabs(x) < 2.2 - (y - 21.0) * 0.3;
}

static bool InCanopy(int px, int py) {
  const double x = (px + 0.5 - kAxis) / 2.2;
  const double y = (py + 0.5 - 13.5) / 3.4;
  return x * x + y * y <= 1.0;
}

Picture PaintMarkerUp() {
  Mask hull = MakeMask(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) SetMask(hull, x, y, HullCoverage(x, y) >= 0.45);
  const Mask outline = Without(Grow(hull, 1), hull);
  const Mask shadow = Without(GrowRound(hull, 3), Grow(hull, 1));

  Picture marker = MakePicture(kSize, kSize, kBlack);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double ground = FloorGrain(x, y);
      uint8_t index = Shade(kFloorRamp, ground);
      if (InFlame(x, y) && !MaskAt(hull, x, y)) {
        index = Shade(kFlameRamp, 0.50 - (y - 21) * 0.07);  // a dim ember, unlike the nose
      } else if (MaskAt(shadow, x, y)) {
        index = Shade(kFloorRamp, ground - 0.16);
      } else if (MaskAt(outline, x, y)) {
        index = Shade(kHullRamp, 0.0);
      } else if (MaskAt(hull, x, y)) {
        const double across = std::fabs(x + 0.5 - kAxis);
        if (y < 8) {
          index = Shade(kFlameRamp, 1.02 - y * 0.03 - across * 0.05);  // the bright nose
        } else if (InCanopy(x, y)) {
          const bool glint = (x == 15 && (y == 11 || y == 12));
          index = glint ? Shade(kSkyRamp, 0.85) : Shade(kSkyRamp, 0.30 + (y - 10) * 0.02);
        } else {
          // Lit along the spine, darker toward the wing edges and the tail.
          const double t = 0.92 - across * 0.045 - (y - 7) * 0.012;
          index = ShadeDithered(kHullRamp, t, x, y);
        }
      }
      SetPixel(marker, x, y, index);
    }
  return marker;
}
