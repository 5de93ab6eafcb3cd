// Shaded lettering: the glyph shapes of a text filled with a vertical
// gradient, bevelled, outlined and given a drop shadow.
#pragma once

#include "tools/art-gen/mask.h"
#include "tools/art-gen/palette.h"
#include "tools/art-gen/picture.h"

struct LetteringStyle {
  Ramp fill;           // letter face, top light to bottom dark
  double topShade;     // face brightness at the top of the letters
  double bottomShade;  // and at their foot
  int bevel;           // width of the lit and shaded edges
  uint8_t outline;     // colour of the outline
  int outlineWidth;
  uint8_t shadow;      // colour of the drop shadow
  int shadowOffset;
};

// Paints the text with its top-left glyph corner at (x, y); pixels outside
// the lettering are left as they are.
void PaintLettering(Picture& picture, const char* text, int x, int y, int scale, const LetteringStyle& style);
