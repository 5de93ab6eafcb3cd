// A picture-sized set of pixels: the shapes that the painters fill, outline
// and shade.
#pragma once

#include <vector>

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> on;
};

Mask MakeMask(int width, int height);
bool MaskAt(const Mask& mask, int x, int y);  // outside: false
void SetMask(Mask& mask, int x, int y, bool value);  // outside: ignored

// Every pixel within the given chessboard distance of a set pixel.
Mask Grow(const Mask& mask, int distance);
// Every pixel within the given distance of a set pixel, by round distance.
Mask GrowRound(const Mask& mask, int radius);
Mask Shift(const Mask& mask, int dx, int dy);
Mask Without(const Mask& mask, const Mask& cut);
Mask Union(const Mask& a, const Mask& b);
