#include "game/display/back_buffer.h"

#include <cstring>

#include "game/assets/texture.h"
#include "game/display/screen.h"
#include "shared/memory.h"

uint8_t* backBuffer = nullptr;

namespace {

// ClearBackBuffer and Present move whole 4-byte words; every mode's frame is
// a multiple of 4 bytes, so this is the whole frame.
size_t WordBytes() {
  if (screen.frameBytes <= 0) return 0;
  return static_cast<size_t>(screen.frameBytes) / 4 * 4;
}

}  // namespace

void AllocateBackBuffer() {
  ReleaseBackBuffer();
  size_t bytes = screen.frameBytes > 0 ? static_cast<size_t>(screen.frameBytes) : 0;
  backBuffer = static_cast<uint8_t*>(AllocateBlock(bytes));
}

void ReleaseBackBuffer() {
  if (backBuffer != nullptr) ReleaseBlock(backBuffer);
  backBuffer = nullptr;
}

void PutPixel(int32_t x, int32_t y, uint8_t colour) {
  // No clipping: a pixel right of the screen lands on the next line. Only a
  // write that would leave the buffer altogether is dropped.
  uint32_t offset = static_cast<uint32_t>(y) * static_cast<uint32_t>(screen.width) +
                    static_cast<uint32_t>(x);
  if (backBuffer == nullptr || screen.frameBytes <= 0) return;
  if (offset >= static_cast<uint32_t>(screen.frameBytes)) return;
  backBuffer[offset] = colour;
}

void ClearBackBuffer() {
  if (backBuffer == nullptr) return;
  std::memset(backBuffer, 0, WordBytes());
}

void Present() {
  if (backBuffer == nullptr || screen.frameBuffer == nullptr) return;
  std::memcpy(screen.frameBuffer, backBuffer, WordBytes());
}

void DrawImage(int32_t x, int32_t y, const Texture& image) {
  if (backBuffer == nullptr || image.pixels == nullptr) return;
  // 64-bit sums so that a far-off position cannot overflow; the tests are the
  // signed comparisons of 32-bit values.
  const int64_t w = TextureWidth(image);
  const int64_t h = TextureHeight(image);
  const int64_t W = screen.width;
  const int64_t H = screen.height;
  if (w <= 0 || h <= 0) return;
  if (x > W - 1 || y > H - 1) return;
  if (x + w <= 0 || y + h <= 0) return;

  const int64_t dx = x < 0 ? 0 : x;
  const int64_t dy = y < 0 ? 0 : y;
  const int64_t sx = x < 0 ? -int64_t{x} : 0;
  const int64_t sy = y < 0 ? -int64_t{y} : 0;
  const int64_t ex = x + w > W ? W : x + w;
  const int64_t ey = y + h > H ? H : y + h;
  if (ex <= dx || ey <= dy) return;

  const size_t lineBytes = static_cast<size_t>(ex - dx);
  const uint8_t* source = image.pixels + sy * w + sx;
  uint8_t* target = backBuffer + dy * W + dx;
  if (lineBytes == 32) {
    // A whole tile line: a copy of known size the compiler turns into two
    // 16-byte moves instead of a library call per line.
    for (int64_t line = dy; line < ey; ++line) {
      std::memcpy(target, source, 32);
      source += w;
      target += W;
    }
    return;
  }
  for (int64_t line = dy; line < ey; ++line) {
    std::memcpy(target, source, lineBytes);
    source += w;
    target += W;
  }
}
