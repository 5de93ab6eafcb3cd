// The loading panel: a bevelled steel plate with a recessed dark slot for the
// game's red loading bar, and beneath it a "LOADING" label between two small
// fans of sound waves. The bar is drawn on picture rows 7 to 12 from column 2
// to column 316, so the slot holds rows 6 to 13 and columns 1 to 317.
#include "tools/art-gen/font.h"
#include "tools/art-gen/lettering.h"
#include "tools/art-gen/noise.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"
#include "tools/art-gen/waves.h"

constexpr int kWidth = 320;
constexpr int kHeight = 42;
constexpr int kSlotLeft = 1;
constexpr int kSlotRight = 317;
constexpr int kSlotTop = 6;
constexpr int kSlotBottom = 13;

static bool InSlot(int x, int y) { return x >= kSlotLeft && x <= kSlotRight && y >= kSlotTop && y <= kSlotBottom; }

static double PlateShade(int x, int y) {
  double t = 0.50 - 0.10 * y / (kHeight - 1) + (WhiteNoise(x, y, 31) - 0.5) * 0.05;
  // The plate's outer bevel: lit top and left, shaded bottom and right.
  if (y == 0 || x == 0) t = 0.92;
  else if (y == kHeight - 1 || x == kWidth - 1) t = 0.08;
  else if (y == 1) t = 0.72;
  else if (y == kHeight - 2 || x == kWidth - 2) t = 0.22;
  // The slot's rim, recessed: shade above and left of it, light below and right.
  const bool besideSlot = y >= kSlotTop - 1 && y <= kSlotBottom + 1 && x >= kSlotLeft - 1 && x <= kSlotRight + 1;
  if (besideSlot && !InSlot(x, y)) {
    if (y == kSlotTop - 1) t = 0.06;
    else if (y == kSlotBottom + 1 || x == kSlotRight + 1) t = 0.80;
  }
  return t;
}

Picture PaintLoadingPanel() {
  Picture panel = MakePicture(kWidth, kHeight, kBlack);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (InSlot(x, y)) {
        // Almost black, with the top line in the rim's shadow.
        SetPixel(panel, x, y, y == kSlotTop ? kBlack : Shade(kSteelRamp, 0.0));
      } else {
        SetPixel(panel, x, y, Shade(kSteelRamp, PlateShade(x, y)));
      }
    }
  constexpr const char* kLabel = "LOADING";
  const int labelLeft = (kWidth - TextWidth(kLabel, 2)) / 2;
  const LetteringStyle engraved{kSkyRamp, 0.95, 0.70, 1, Shade(kSteelRamp, 0.05), 1, Shade(kSteelRamp, 0.15), 1};
  PaintLettering(panel, kLabel, labelLeft, 21, 2, engraved);
  const int labelRight = labelLeft + TextWidth(kLabel, 2);
  PaintWaveFan(panel, WaveFan{labelLeft - 2.0, 28.0, -1.0, 7.0, 4.5, 3, 1.0, 0.80, 1.25});
  PaintWaveFan(panel, WaveFan{labelRight + 2.0, 28.0, 1.0, 7.0, 4.5, 3, 1.0, 0.80, 1.25});
  return panel;
}
