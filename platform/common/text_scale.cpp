#include "platform/common/text_scale.h"

#include <cstring>

#include "platform/common/text_picture.h"

namespace {

inline uint32_t Pixel(uint32_t rgb, const PixelLayout& layout) {
  if (layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0) {
    return rgb | layout.alwaysSet;
  }
  return (((rgb >> 16) & 255) << layout.redShift) | (((rgb >> 8) & 255) << layout.greenShift) |
         ((rgb & 255) << layout.blueShift) | layout.alwaysSet;
}

uint32_t* OutputRow(uint8_t* output, size_t pitch, const ScaleLayout& layout, int y) {
  return reinterpret_cast<uint32_t*>(output + static_cast<size_t>(layout.y + y) * pitch) +
         layout.x;
}

}  // namespace

void ScaleTextPicture(const uint32_t* picture, const ScaleLayout& layout,
                      const PixelLayout& pixelLayout, uint8_t* output, size_t pitch) {
  if (layout.width <= 0 || layout.height <= 0) return;
  if (layout.scale >= 1) {
    const int scale = layout.scale;
    for (int y = 0; y < kTextPictureHeight; ++y) {
      uint32_t* out = OutputRow(output, pitch, layout, y * scale);
      const uint32_t* in = picture + y * kTextPictureWidth;
      uint32_t* at = out;
      for (int x = 0; x < kTextPictureWidth; ++x) {
        const uint32_t value = Pixel(in[x], pixelLayout);
        for (int k = 0; k < scale; ++k) *at++ = value;
      }
      // The other rows of a scaled line are copies of the first.
      for (int k = 1; k < scale; ++k) {
        std::memcpy(OutputRow(output, pitch, layout, y * scale + k), out,
                    static_cast<size_t>(layout.width) * 4);
      }
    }
    return;
  }
  for (int y = 0; y < layout.height; ++y) {
    uint32_t* out = OutputRow(output, pitch, layout, y);
    const uint32_t* in = picture + (y * kTextPictureHeight / layout.height) * kTextPictureWidth;
    for (int x = 0; x < layout.width; ++x) {
      out[x] = Pixel(in[x * kTextPictureWidth / layout.width], pixelLayout);
    }
  }
}
