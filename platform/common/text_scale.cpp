#include "platform/common/text_scale.h"

#include <algorithm>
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
  return reinterpret_cast<uint32_t*>(output + static_cast<size_t>(layout.y + y) * pitch) + layout.x;
}

// The source pixels under output pixel `at` along one axis of `from` source
// pixels shown as `to` (to < from): in units where a source pixel is `to`
// long and an output pixel `from`, the output pixel covers [at * from,
// (at + 1) * from), so every weight is a whole number and they add up to from.
struct Span {
  int first, last;
  int64_t begin, end;
};

Span SpanOf(int at, int from, int to) {
  const int64_t begin = int64_t{at} * from, end = begin + from;
  return {static_cast<int>(begin / to), static_cast<int>((end - 1) / to), begin, end};
}

int64_t Weight(const Span& span, int source, int to) {
  const int64_t low = int64_t{source} * to, high = low + to;
  return std::min(span.end, high) - std::max(span.begin, low);
}

// A window smaller than the picture: each output pixel is the average of the
// source area it covers, so no line of a letter is dropped, only thinned.
void ShrinkByAreas(const uint32_t* picture, const ScaleLayout& layout,
                   const PixelLayout& pixelLayout, uint8_t* output, size_t pitch) {
  const uint64_t whole = uint64_t{kTextPictureWidth} * kTextPictureHeight;
  for (int y = 0; y < layout.height; ++y) {
    const Span rows = SpanOf(y, kTextPictureHeight, layout.height);
    uint32_t* out = OutputRow(output, pitch, layout, y);
    for (int x = 0; x < layout.width; ++x) {
      const Span columns = SpanOf(x, kTextPictureWidth, layout.width);
      uint64_t red = 0, green = 0, blue = 0;
      for (int row = rows.first; row <= rows.last; ++row) {
        const uint64_t rowWeight = static_cast<uint64_t>(Weight(rows, row, layout.height));
        const uint32_t* in = picture + static_cast<size_t>(row) * kTextPictureWidth;
        for (int column = columns.first; column <= columns.last; ++column) {
          const uint64_t weight =
              rowWeight * static_cast<uint64_t>(Weight(columns, column, layout.width));
          red += weight * ((in[column] >> 16) & 255);
          green += weight * ((in[column] >> 8) & 255);
          blue += weight * (in[column] & 255);
        }
      }
      const uint32_t rgb =
          static_cast<uint32_t>(((red + whole / 2) / whole) << 16 |
                                ((green + whole / 2) / whole) << 8 | ((blue + whole / 2) / whole));
      out[x] = Pixel(rgb, pixelLayout);
    }
  }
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
  ShrinkByAreas(picture, layout, pixelLayout, output, pitch);
}
