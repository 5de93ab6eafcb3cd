/*
 * Stores pictures as palette indices, row by row, and gives the painters access to them.
 */
#include "tools/art-gen/picture.h"

#include <cstddef>

using std::size_t;

Picture MakePicture(int width, int height, uint8_t fill) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  return picture;
}

// Unlike SetPixel this checks no bounds, so callers must pass coordinates inside the picture.
uint8_t PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
}

void SetPixel(Picture& picture, int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] = index;
}

Picture RotateClockwise(const Picture& picture) {
  Picture turned = MakePicture(picture.height, picture.width, 0);
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) SetPixel(turned, x, y, PixelAt(picture, y, picture.height - 1 - x));
  return turned;
}
