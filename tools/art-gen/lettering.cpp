/*
 * Builds letter, outline and shadow masks the size of the picture, then colours each pixel by the
 * first one that claims it.
 */
#include "tools/art-gen/lettering.h"

#include "tools/art-gen/font.h"

void PaintLettering(Picture& picture, const char* text, int x, int y, int scale, const LetteringStyle& style) {
  Mask letters = MakeMask(picture.width, picture.height);
  DrawText(letters, text, x, y, scale);
  const Mask outlined = Grow(letters, style.outlineWidth);
  // Cutting the outlined shape out keeps the shadow clear of the letters, so it can be tested
  // first. The outline must be tested last, since the grown mask also contains the letters.
  const Mask shadow = Without(Shift(outlined, style.shadowOffset, style.shadowOffset), outlined);
  const int height = kGlyphHeight * scale;
  for (int py = 0; py < picture.height; ++py)
    for (int px = 0; px < picture.width; ++px) {
      if (MaskAt(shadow, px, py)) {
        SetPixel(picture, px, py, style.shadow);
      } else if (MaskAt(letters, px, py)) {
        const double down = static_cast<double>(py - y) / (height - 1);
        double t = style.topShade + (style.bottomShade - style.topShade) * down;
        bool lit = false;
        bool shaded = false;
        // A pixel within bevel steps of both a lit and a shaded edge keeps the plain gradient.
        for (int d = 1; d <= style.bevel; ++d) {
          lit = lit || !MaskAt(letters, px - d, py) || !MaskAt(letters, px, py - d);
          shaded = shaded || !MaskAt(letters, px + d, py) || !MaskAt(letters, px, py + d);
        }
        if (lit && !shaded) t += 0.22;
        if (shaded && !lit) t -= 0.22;
        SetPixel(picture, px, py, ShadeDithered(style.fill, t, px, py));
      } else if (MaskAt(outlined, px, py)) {
        SetPixel(picture, px, py, style.outline);
      }
    }
}
