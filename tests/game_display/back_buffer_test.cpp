#include <climits>
#include <cstring>
#include <vector>

#include "display_fixture.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/disk_marker.h"
#include "game/display/screen.h"
#include "shared/run_time_error.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

uint8_t ImagePixel(int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 200); }

struct DrawCase {
  const char* name;
  int32_t x, y;
  int32_t width, height;
  long expectedPixels;
};

class DrawImageTest : public DisplayTest, public ::testing::WithParamInterface<DrawCase> {};

// Each case is checked against a pixel-by-pixel placement of the image: every
// image pixel whose screen position lies on the screen, and nothing else.
TEST_P(DrawImageTest, CopiesExactlyTheVisiblePart) {
  const DrawCase& c = GetParam();
  StartGraphics(0x101);  // 640 x 480
  std::memset(backBuffer, kUntouched, static_cast<size_t>(screen.frameBytes));
  Texture image{};
  MakeTexture(image, c.width, c.height, ImagePixel);

  DrawImage(c.x, c.y, image);

  std::vector<uint8_t> expected(static_cast<size_t>(screen.frameBytes), kUntouched);
  long visible = 0;
  for (int64_t j = 0; j < c.height; ++j) {
    for (int64_t i = 0; i < c.width; ++i) {
      int64_t sx = int64_t{c.x} + i, sy = int64_t{c.y} + j;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
      expected[static_cast<size_t>(sy * screen.width + sx)] =
          ImagePixel(static_cast<int>(i), static_cast<int>(j));
      ++visible;
    }
  }
  EXPECT_EQ(visible, c.expectedPixels);
  EXPECT_EQ(0, std::memcmp(expected.data(), backBuffer, expected.size()));
  ReleaseTexture(image);
}

INSTANTIATE_TEST_SUITE_P(
    Clipping, DrawImageTest,
    ::testing::Values(
        DrawCase{"LastColumnOnly", 639, 100, 32, 32, 32},
        DrawCase{"RightOfScreen", 640, 100, 32, 32, 0},
        DrawCase{"OnlyImageLastColumn", -31, 100, 32, 32, 32},
        DrawCase{"LeftOfScreen", -32, 100, 32, 32, 0},
        DrawCase{"TopRowsCut", 100, -10, 32, 32, 32 * 22},
        DrawCase{"LastLineOnly", 100, 479, 32, 32, 32},
        DrawCase{"BelowScreen", 100, 480, 32, 32, 0},
        DrawCase{"AboveScreen", 100, -32, 32, 32, 0},
        DrawCase{"CornerPixel", -31, -31, 32, 32, 1},
        DrawCase{"BottomRightInside", 608, 448, 32, 32, 1024},
        DrawCase{"LargerThanScreen", 0, 0, 700, 500, 640 * 480},
        DrawCase{"LargerThanScreenShifted", -10, -10, 700, 500, 640 * 480},
        DrawCase{"WideAndThin", -100, 240, 900, 1, 640},
        DrawCase{"FarLeft", INT32_MIN, 0, 32, 32, 0},
        DrawCase{"FarRight", INT32_MAX, 0, 32, 32, 0},
        DrawCase{"FarAbove", 0, INT32_MIN + 1, 32, 32, 0}),
    [](const ::testing::TestParamInfo<DrawCase>& testCase) { return std::string(testCase.param.name); });

struct SizeCase {
  int32_t width, height;
};

class DrawImageSizeTest : public DisplayTest, public ::testing::WithParamInterface<SizeCase> {};

// The header's size decides, even when a pixel block is there.
TEST_P(DrawImageSizeTest, ZeroOrNegativeSizeDrawsNothing) {
  StartGraphics(0x101);
  std::memset(backBuffer, kUntouched, static_cast<size_t>(screen.frameBytes));
  Texture image{};
  MakeTexture(image, 32, 32, ImagePixel);
  std::vector<uint8_t> header = BitmapHeader(GetParam().width, GetParam().height);
  std::memcpy(image.header, header.data(), header.size());

  for (int32_t x : {-40, -1, 0, 100, 639}) {
    for (int32_t y : {-40, 0, 100}) DrawImage(x, y, image);
  }
  for (int32_t i = 0; i < screen.frameBytes; ++i) ASSERT_EQ(backBuffer[i], kUntouched) << i;
  ReleaseTexture(image);
}

INSTANTIATE_TEST_SUITE_P(EmptySizes, DrawImageSizeTest,
                         ::testing::Values(SizeCase{0, 32}, SizeCase{32, 0}, SizeCase{-32, 32},
                                           SizeCase{32, -32}, SizeCase{0, 0},
                                           SizeCase{INT32_MIN, 32}));

TEST_F(DisplayTest, DrawImageOfAnEmptyTextureDrawsNothing) {
  StartGraphics(0x101);
  std::memset(backBuffer, kUntouched, static_cast<size_t>(screen.frameBytes));
  Texture empty{};
  std::vector<uint8_t> header = BitmapHeader(32, 32);  // a size but no pixels
  std::memcpy(empty.header, header.data(), header.size());
  DrawImage(0, 0, empty);
  for (int32_t i = 0; i < screen.frameBytes; ++i) ASSERT_EQ(backBuffer[i], kUntouched) << i;
}

TEST_F(DisplayTest, DiskMarkerLandsInTheBottomRightCornerAndIsPresented) {
  StartGraphics(0x101);
  MakeUniformTexture(markerImage, 8, 8, 77);
  ShowDiskMarker();
  const uint8_t* shown = SimFrameBuffer();
  ASSERT_NE(shown, nullptr);
  auto at = [&](int x, int y) { return shown[y * 640 + x]; };
  EXPECT_EQ(at(632, 472), 77);
  EXPECT_EQ(at(639, 479), 77);  // the image's last pixel on the screen's last pixel
  EXPECT_EQ(at(631, 479), 0);
  EXPECT_EQ(at(639, 471), 0);
}

TEST_F(DisplayTest, BeforeTheVideoModeMarkerAndPresentDoNothing) {
  MakeUniformTexture(markerImage, 8, 8, 77);
  ShowDiskMarker();
  Present();
  ClearBackBuffer();
  EXPECT_EQ(SimFrameBuffer(), nullptr);
  EXPECT_EQ(backBuffer, nullptr);
}

TEST_F(DisplayTest, ClearAndPresentShowIndexZeroEverywhere) {
  StartGraphics(0x103);  // 800 x 600
  std::memset(backBuffer, 5, static_cast<size_t>(screen.frameBytes));
  Present();
  const uint8_t* shown = SimFrameBuffer();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown[0], 5);
  EXPECT_EQ(shown[800 * 600 - 1], 5);

  ClearBackBuffer();
  Present();
  for (int i = 0; i < 800 * 600; ++i) ASSERT_EQ(shown[i], 0) << i;
}

TEST_F(DisplayTest, PutPixelDoesNotClipButStaysInsideTheBuffer) {
  StartGraphics(0x100);  // 640 x 400
  PutPixel(3, 2, 9);
  EXPECT_EQ(backBuffer[2 * 640 + 3], 9);
  PutPixel(640, 5, 11);  // right of the screen: the next line's first pixel
  EXPECT_EQ(backBuffer[6 * 640], 11);
  PutPixel(639, 399, 12);
  EXPECT_EQ(backBuffer[640 * 400 - 1], 12);
  // Outside the frame altogether: dropped.
  PutPixel(0, 400, 13);
  PutPixel(-1, 0, 13);
  PutPixel(0, -1, 13);
  for (int i = 0; i < 640 * 400; ++i) ASSERT_NE(backBuffer[i], 13) << i;
}

}  // namespace
