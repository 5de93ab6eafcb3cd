// The text picture into the window's pixels: whole-number scales pixel for
// pixel, a smaller window to the nearest source pixel, the channels where
// the window's format wants them.
#include "platform/common/text_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/common/text_picture.h"

namespace {

// A picture whose every pixel says where it is.
std::vector<uint32_t> Numbered() {
  std::vector<uint32_t> picture(kTextPictureWidth * kTextPictureHeight);
  for (int y = 0; y < kTextPictureHeight; ++y) {
    for (int x = 0; x < kTextPictureWidth; ++x) {
      picture[y * kTextPictureWidth + x] = static_cast<uint32_t>((y << 10) | x);
    }
  }
  return picture;
}

TEST(TextScale, WholeScalesRepeatEveryPixelAndLeaveTheBars) {
  const std::vector<uint32_t> picture = Numbered();
  for (int scale : {1, 2, 3}) {
    const int width = kTextPictureWidth * scale + 10, height = kTextPictureHeight * scale + 6;
    const ScaleLayout layout = ComputeScaleLayout(kTextPictureWidth, kTextPictureHeight, width,
                                                  height);
    ASSERT_EQ(layout.scale, scale);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
    ScaleTextPicture(picture.data(), layout, kXrgb8888, reinterpret_cast<uint8_t*>(out.data()),
                     static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int px = x - layout.x, py = y - layout.y;
        const bool inside = px >= 0 && py >= 0 && px < layout.width && py < layout.height;
        const uint32_t expected =
            inside ? picture[(py / scale) * kTextPictureWidth + px / scale] : 0xDEADBEEF;
        ASSERT_EQ(out[static_cast<size_t>(y) * width + x], expected) << scale << "x at " << x
                                                                     << "," << y;
      }
    }
  }
}

TEST(TextScale, ASmallerWindowTakesTheNearestSourcePixel) {
  const std::vector<uint32_t> picture = Numbered();
  const ScaleLayout layout = ComputeScaleLayout(kTextPictureWidth, kTextPictureHeight, 360, 300);
  ASSERT_EQ(layout.scale, 0);
  std::vector<uint32_t> out(360 * 300, 0);
  ScaleTextPicture(picture.data(), layout, kXrgb8888, reinterpret_cast<uint8_t*>(out.data()),
                   360 * 4);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const uint32_t expected = picture[(y * kTextPictureHeight / layout.height) * kTextPictureWidth +
                                        x * kTextPictureWidth / layout.width];
      ASSERT_EQ(out[static_cast<size_t>(layout.y + y) * 360 + layout.x + x], expected);
    }
  }
}

TEST(TextScale, ChannelsGoWhereTheFormatPutsThem) {
  std::vector<uint32_t> picture(kTextPictureWidth * kTextPictureHeight, 0x123456);
  const ScaleLayout layout = {0, 0, kTextPictureWidth, kTextPictureHeight, 1};
  std::vector<uint32_t> out(picture.size());
  const PixelLayout abgr = {0, 8, 16, 0xFF000000u};
  ScaleTextPicture(picture.data(), layout, abgr, reinterpret_cast<uint8_t*>(out.data()),
                   kTextPictureWidth * 4);
  EXPECT_EQ(out[0], 0xFF563412u);
  ScaleTextPicture(picture.data(), layout, kArgb8888, reinterpret_cast<uint8_t*>(out.data()),
                   kTextPictureWidth * 4);
  EXPECT_EQ(out[12345], 0xFF123456u);
}

}  // namespace
