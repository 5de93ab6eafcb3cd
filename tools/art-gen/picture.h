// An 8-bit palette picture, top row first, and the few operations the
// painters share.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height, row by row from the top
};

Picture MakePicture(int width, int height, uint8_t fill);
uint8_t PixelAt(const Picture& picture, int x, int y);
void SetPixel(Picture& picture, int x, int y, uint8_t index);  // outside: ignored

// Turned a quarter turn clockwise: the top row becomes the right column.
Picture RotateClockwise(const Picture& picture);
