/*
 * Fills all 256 entries from key colours and maps brightness to an entry of a ramp. The ramps, the
 * two loading bar entries and the spare greys together cover the table without overlapping, so a
 * change to one ramp's range has to be matched in its neighbours.
 */
#include "tools/art-gen/palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "tools/art-gen/noise.h"

// Fills a ramp by even steps through the given key colours.
static void FillRamp(Palette& palette, Ramp ramp, std::initializer_list<Colour6> keys) {
  const std::vector<Colour6> key(keys);
  const int spans = static_cast<int>(key.size()) - 1;
  for (int i = 0; i < ramp.count; ++i) {
    // Position measured in key spans. Entry 7 of 16 with four keys gives 7 / 15 * 3 = 1.4, which
    // is 40% of the way from key 1 to key 2.
    const double t = ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1) * spans;
    // The last entry has t equal to spans; the limit keeps k + 1 inside the keys, and f = 1 then
    // yields the final key exactly.
    const int k = std::min(static_cast<int>(t), spans - 1);
    const double f = t - k;
    auto mix = [&](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(a + (static_cast<double>(b) - a) * f));
    };
    palette[ramp.first + i] = {mix(key[k].red, key[k + 1].red), mix(key[k].green, key[k + 1].green),
                               mix(key[k].blue, key[k + 1].blue)};
  }
}

Palette BuildPalette() {
  Palette palette{};
  palette[kBlack] = {0, 0, 0};
  FillRamp(palette, kFloorRamp, {{2, 3, 5}, {8, 9, 13}, {15, 17, 22}, {24, 26, 31}});
  FillRamp(palette, kWallRamp, {{7, 3, 2}, {22, 10, 5}, {38, 20, 10}, {52, 34, 20}, {62, 52, 38}});
  FillRamp(palette, kHullRamp, {{1, 6, 9}, {4, 18, 24}, {8, 34, 40}, {24, 52, 54}, {50, 63, 63}});
  FillRamp(palette, kFlameRamp, {{24, 6, 0}, {52, 20, 2}, {63, 42, 8}, {63, 63, 44}});
  FillRamp(palette, kGoldRamp, {{9, 3, 1}, {34, 12, 2}, {54, 28, 4}, {62, 46, 12}, {63, 61, 42}});
  FillRamp(palette, kSkyRamp, {{1, 2, 6}, {3, 7, 18}, {8, 20, 40}, {22, 42, 60}, {52, 61, 63}});
  FillRamp(palette, kSteelRamp, {{3, 4, 6}, {11, 13, 17}, {26, 29, 34}, {48, 51, 56}});
  FillRamp(palette, kGreyRamp, {{2, 2, 2}, {63, 63, 63}});
  // The spare entries continue in calm greys, so nothing garish can show.
  FillRamp(palette, Ramp{177, 19}, {{4, 4, 4}, {40, 40, 40}});
  palette[kLoadingBarDark] = {60, 0, 0};
  palette[kLoadingBarLight] = {63, 0, 0};
  FillRamp(palette, Ramp{198, 58}, {{4, 4, 4}, {60, 60, 60}});
  return palette;
}

uint8_t Shade(Ramp ramp, double t) {
  const double clamped = std::clamp(t, 0.0, 1.0);
  return static_cast<uint8_t>(ramp.first + std::lround(clamped * (ramp.count - 1)));
}

uint8_t ShadeDithered(Ramp ramp, double t, int x, int y) {
  const double steps = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
  const int whole = static_cast<int>(steps);
  // With 16 entries, t = 0.5 gives 7.5 steps: pixels whose threshold is below 0.5, half of each 4
  // x 4 block, take step 8 and the rest step 7. At t = 1 the fraction is 0, so nothing goes past
  // the end.
  const int step = whole + ((steps - whole) > BayerThreshold(x, y) ? 1 : 0);
  return static_cast<uint8_t>(ramp.first + std::min(step, ramp.count - 1));
}
