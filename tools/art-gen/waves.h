// Fans of sound-wave arcs, the motif of the title screens.
#pragma once

#include "tools/art-gen/picture.h"

struct WaveFan {
  double centreX;
  double centreY;
  double facing;       // +1 opens to the right, -1 to the left
  double firstRadius;  // of the innermost arc
  double spacing;      // between the arcs
  int arcs;
  double halfWidth;    // half the thickness of an arc
  double span;         // half the opening angle of the innermost arc, in radians
  double brightness;   // of the innermost arc; each further one dimmer
};

void PaintWaveFan(Picture& picture, const WaveFan& fan);
