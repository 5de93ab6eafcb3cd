// The text picture into the window's pixels: whole-number scales pixel for
// pixel, a smaller window by averaging areas, the channels where
// the window's format wants them.
#include "platform/common/text_scale.h"

#include <gtest/gtest.h>

#include <ostream>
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
    const ScaleLayout layout =
        ComputeScaleLayout(kTextPictureWidth, kTextPictureHeight, width, height);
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
        ASSERT_EQ(out[static_cast<size_t>(y) * width + x], expected)
            << scale << "x at " << x << "," << y;
      }
    }
  }
}

// Shrinks the picture into a window of width x height; returns the
// picture's rectangle, row by row.
std::vector<uint32_t> Shrunk(const std::vector<uint32_t>& picture, int width, int height) {
  const ScaleLayout layout =
      ComputeScaleLayout(kTextPictureWidth, kTextPictureHeight, width, height);
  EXPECT_EQ(layout.scale, 0);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
  ScaleTextPicture(picture.data(), layout, kXrgb8888, reinterpret_cast<uint8_t*>(out.data()),
                   static_cast<size_t>(width) * 4);
  std::vector<uint32_t> inside;
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      inside.push_back(out[static_cast<size_t>(layout.y + y) * width + layout.x + x]);
    }
  }
  return inside;
}

struct WindowSize {
  int width, height;
};

std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
  return out << size.width << "x" << size.height;
}

class TextShrink : public ::testing::TestWithParam<WindowSize> {};

TEST_P(TextShrink, AreasAreAveragedNotDropped) {
  const WindowSize size = GetParam();
  // One colour stays exactly that colour.
  const std::vector<uint32_t> plain(kTextPictureWidth * kTextPictureHeight, 0x00A05010);
  for (uint32_t pixel : Shrunk(plain, size.width, size.height)) ASSERT_EQ(pixel, 0x00A05010u);

  // One-pixel lines, white and black by turns, in both directions: dropping
  // lines would leave some output rows or columns all white or all black;
  // averaging keeps every pixel grey and the whole as bright as before.
  for (bool rows : {true, false}) {
    std::vector<uint32_t> striped(kTextPictureWidth * kTextPictureHeight);
    for (int y = 0; y < kTextPictureHeight; ++y) {
      for (int x = 0; x < kTextPictureWidth; ++x) {
        striped[y * kTextPictureWidth + x] = ((rows ? y : x) % 2 == 0) ? 0x00FFFFFF : 0;
      }
    }
    const std::vector<uint32_t> out = Shrunk(striped, size.width, size.height);
    double sum = 0;
    for (uint32_t pixel : out) {
      const uint32_t blue = pixel & 255;
      ASSERT_EQ(pixel, blue * 0x010101u) << "not grey";
      if (size.width * 2 <= kTextPictureWidth + 1 && size.height * 2 <= kTextPictureHeight + 1) {
        ASSERT_GT(blue, 0u) << "a white line was dropped";
        ASSERT_LT(blue, 255u) << "a black line was dropped";
      }
      sum += blue;
    }
    EXPECT_NEAR(sum / static_cast<double>(out.size()), 127.5, 1.5) << (rows ? "rows" : "columns");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextShrink,
                         ::testing::Values(WindowSize{360, 200}, WindowSize{360, 300},
                                           WindowSize{500, 300}, WindowSize{719, 399},
                                           WindowSize{100, 40}, WindowSize{1, 1}));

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
