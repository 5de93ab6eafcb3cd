/*
 * Draws a fan of concentric arcs by testing each pixel's centre, in polar form around the fan's
 * centre, against the angle and radius of each arc. Pixels that no arc covers keep what the
 * picture held before, so a fan can be laid over other painting.
 */
#include "tools/art-gen/waves.h"

#include <cmath>

#include "tools/art-gen/palette.h"

void PaintWaveFan(Picture& picture, const WaveFan& fan) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Facing -1 mirrors the distance, so one angle test serves both directions.
      const double dx = (x + 0.5 - fan.centreX) * fan.facing;
      const double dy = y + 0.5 - fan.centreY;
      if (dx <= 0) continue;
      const double angle = std::atan2(std::fabs(dy), dx);
      const double r = std::hypot(dx, dy);
      for (int k = 0; k < fan.arcs; ++k) {
        const double span = fan.span * (1.0 - 0.13 * k);  // outer arcs a little narrower
        // With firstRadius 44 and spacing 16 the arcs lie at 44, 60 and 76.
        const double off = std::fabs(r - (fan.firstRadius + k * fan.spacing));
        if (angle > span || off > fan.halfWidth) continue;
        const double taper = 1.0 - std::pow(angle / span, 3.0);  // the ends fade out
        const double edge = off > fan.halfWidth * 0.55 ? 0.55 : 1.0;
        const double fade = std::pow(0.72, k);
        SetPixel(picture, x, y, ShadeDithered(kSkyRamp, fan.brightness * fade * taper * edge + 0.05, x, y));
      }
    }
}
