/*
 * Keeps shapes as one flag per pixel, row by row, and derives new shapes from them without
 * altering the source. MaskAt and SetMask absorb coordinates outside the mask, which lets growing
 * and shifting run over the edges unchecked.
 */
#include "tools/art-gen/mask.h"

#include <cstddef>

using std::size_t;

Mask MakeMask(int width, int height) {
  Mask mask;
  mask.width = width;
  mask.height = height;
  mask.on.assign(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  return mask;
}

bool MaskAt(const Mask& mask, int x, int y) {
  if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return false;
  return mask.on[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)];
}

void SetMask(Mask& mask, int x, int y, bool value) {
  if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return;
  mask.on[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)] = value;
}

// Looks around each target pixel for a set source pixel. Reading only the original mask keeps
// newly set pixels from spreading further.
static Mask GrowWithin(const Mask& mask, int radius, bool round) {
  Mask grown = MakeMask(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      bool hit = false;
      for (int dy = -radius; dy <= radius && !hit; ++dy)
        for (int dx = -radius; dx <= radius && !hit; ++dx) {
          // The added radius rounds the disc out a little: for radius 3 the limit is 12, so offset
          // (3, 1) with 10 is in and (3, 2) with 13 is out.
          if (round && dx * dx + dy * dy > radius * radius + radius) continue;
          hit = MaskAt(mask, x + dx, y + dy);
        }
      SetMask(grown, x, y, hit);
    }
  return grown;
}

Mask Grow(const Mask& mask, int distance) { return GrowWithin(mask, distance, false); }
Mask GrowRound(const Mask& mask, int radius) { return GrowWithin(mask, radius, true); }

Mask Shift(const Mask& mask, int dx, int dy) {
  Mask shifted = MakeMask(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) SetMask(shifted, x, y, MaskAt(mask, x - dx, y - dy));
  return shifted;
}

// Works index by index, so both masks must have the same dimensions; Union needs the same.
Mask Without(const Mask& mask, const Mask& cut) {
  Mask rest = mask;
  for (size_t i = 0; i < rest.on.size(); ++i) rest.on[i] = mask.on[i] && !cut.on[i];
  return rest;
}

Mask Union(const Mask& a, const Mask& b) {
  Mask both = a;
  for (size_t i = 0; i < both.on.size(); ++i) both.on[i] = a.on[i] || b.on[i];
  return both;
}
