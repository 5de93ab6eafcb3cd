// The ten pictures as art-gen writes them: the bitmap layout the game reads,
// one palette for all, sizes that fit the 640 x 400 screen, and the details
// that the title, loading and play screens depend on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/art/bitmap_reader.h"

namespace {

constexpr int kPictures = 10;
constexpr int kScreenWidth = 640;  // the smallest mode the game offers
constexpr int kScreenHeight = 400;

class ArtFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory = MakeTempDirectory();
    ASSERT_FALSE(directory.empty());
    ASSERT_EQ(RunArtGen("'" + directory + "'"), 0);
    for (int i = 0; i < kPictures; ++i)
      ASSERT_TRUE(ReadBitmapFile(Path(i + 1), pictures[i])) << Path(i + 1);
  }
  static void TearDownTestSuite() { RemoveDirectory(directory); }
  static std::string Path(int number) { return directory + "/tex" + std::to_string(number) + ".bmp"; }
  static const BitmapFile& Tex(int number) { return pictures[number - 1]; }

  static std::string directory;
  static BitmapFile pictures[kPictures];
};

std::string ArtFiles::directory;
BitmapFile ArtFiles::pictures[kPictures];

TEST_F(ArtFiles, EveryFileIsAnUncompressed8BitBitmapWithItsPixelsAtByte1078) {
  for (int n = 1; n <= kPictures; ++n) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    const BitmapFile& bitmap = Tex(n);
    const std::vector<uint8_t>& b = bitmap.bytes;
    const uint32_t pixelBytes = static_cast<uint32_t>(bitmap.width * bitmap.height);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Little32(b, 2), 1078 + pixelBytes);  // file size field
    EXPECT_EQ(b.size(), 1078 + pixelBytes);         // and the real size
    EXPECT_EQ(Little32(b, 10), 1078u);              // offset of the pixel data
    EXPECT_EQ(Little32(b, 14), 40u);                // info header size
    EXPECT_EQ(Little16(b, 26), 1);                  // planes
    EXPECT_EQ(Little16(b, 28), 8);                  // bits per pixel
    EXPECT_EQ(Little32(b, 30), 0u);                 // no compression
    EXPECT_EQ(Little32(b, 34), pixelBytes);
    EXPECT_EQ(Little32(b, 46), 256u);  // a full colour table
    // The game reads rows back to back, so a padded row would shear it.
    EXPECT_EQ(bitmap.width % 4, 0);
    // The loader takes the pixel block's size in 16 bits.
    EXPECT_LE(pixelBytes, 65535u);
  }
}

TEST_F(ArtFiles, TilesMarkersAndDiskHaveTheSizesTheGridNeeds) {
  const struct {
    int number;
    int width;
    int height;
  } cases[] = {{1, 32, 32}, {2, 32, 32}, {3, 32, 32}, {4, 32, 32}, {5, 32, 32}, {6, 32, 32}, {10, 8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE("tex" + std::to_string(c.number) + ".bmp");
    EXPECT_EQ(Tex(c.number).width, c.width);
    EXPECT_EQ(Tex(c.number).height, c.height);
  }
}

TEST_F(ArtFiles, TitleScreenPicturesFitThe640By400ScreenWithoutOverlapping) {
  const BitmapFile& title = Tex(7);
  const BitmapFile& loading = Tex(8);
  const BitmapFile& prompt = Tex(9);
  // The title at row 20 ends above the loading picture at row 171 and the prompt at row 190.
  EXPECT_LE(title.width, kScreenWidth);
  EXPECT_LT(20 + title.height, 171);
  // The loading bar runs 315 columns from 2 pixels in, on picture rows 7 to 12.
  EXPECT_GE(loading.width, 320);
  EXPECT_LE(loading.width, kScreenWidth);
  EXPECT_GE(loading.height, 14);
  EXPECT_LE(171 + loading.height, kScreenHeight);
  EXPECT_LE(prompt.width, kScreenWidth);
  EXPECT_LE(prompt.height, 30);
  EXPECT_LE(190 + prompt.height, kScreenHeight);
}

TEST_F(ArtFiles, AllTenShareOneColourTableWithBlackAtEntryZero) {
  const std::vector<uint8_t>& first = Tex(1).bytes;
  for (int n = 2; n <= kPictures; ++n) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    EXPECT_TRUE(std::equal(first.begin() + 54, first.begin() + 1078, Tex(n).bytes.begin() + 54));
  }
  EXPECT_EQ(TableColour(Tex(1), 0), (std::array<uint8_t, 3>{0, 0, 0}));
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[54 + 4 * i + 3], 0);  // reserved byte
    // The display keeps 6 bits; the stored colour is exactly what it shows.
    for (uint8_t component : TableColour(Tex(1), i)) {
      const int six = component >> 2;
      EXPECT_EQ(component, (six << 2) | (six >> 4));
    }
  }
}

TEST_F(ArtFiles, NoPictureUsesTheTwoEntriesTheLoadingBarTakesOver) {
  for (int n = 1; n <= kPictures; ++n) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    for (uint8_t index : Tex(n).pixels) {
      ASSERT_NE(index, 196);
      ASSERT_NE(index, 197);
    }
  }
}

TEST_F(ArtFiles, MarkerFacingsAreQuarterTurnsOfTheUpPictureAndAllDiffer) {
  // tex3 up, tex4 right, tex5 down, tex6 left: each the previous one turned clockwise.
  for (int n = 4; n <= 6; ++n) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    const BitmapFile& before = Tex(n - 1);
    const BitmapFile& after = Tex(n);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(PixelOf(after, x, y), PixelOf(before, y, 31 - x)) << x << "," << y;
  }
  for (int a = 3; a <= 6; ++a)
    for (int b = a + 1; b <= 6; ++b) EXPECT_NE(Tex(a).pixels, Tex(b).pixels) << a << " vs " << b;
}

TEST_F(ArtFiles, MarkerNoseIsItsBrightestPartAndPointsUp) {
  // The facing must read at a glance: the brightest pixels sit at the top.
  const BitmapFile& up = Tex(3);
  int brightestY = -1;
  int brightest = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const auto c = TableColour(up, PixelOf(up, x, y));
      const int light = c[0] + c[1] + c[2];
      if (light > brightest) {
        brightest = light;
        brightestY = y;
      }
    }
  EXPECT_LT(brightestY, 10);
}

TEST_F(ArtFiles, MarkerEdgesUseOnlyFloorColoursSoItSitsOnTheFloor) {
  const std::set<uint8_t> floor(Tex(1).pixels.begin(), Tex(1).pixels.end());
  for (int n = 3; n <= 6; ++n)
    for (int i = 0; i < 32; ++i) {
      SCOPED_TRACE("tex" + std::to_string(n) + ".bmp, edge pixel " + std::to_string(i));
      const BitmapFile& marker = Tex(n);
      EXPECT_TRUE(floor.count(PixelOf(marker, i, 0)));
      EXPECT_TRUE(floor.count(PixelOf(marker, i, 31)));
      EXPECT_TRUE(floor.count(PixelOf(marker, 0, i)));
      EXPECT_TRUE(floor.count(PixelOf(marker, 31, i)));
    }
}

double MeanLight(const BitmapFile& bitmap) {
  double sum = 0;
  for (uint8_t index : bitmap.pixels) {
    const auto c = TableColour(bitmap, index);
    sum += 0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2];
  }
  return sum / static_cast<double>(bitmap.pixels.size());
}

TEST_F(ArtFiles, WallTileStandsClearlyApartFromTheFloor) {
  EXPECT_GT(MeanLight(Tex(2)) - MeanLight(Tex(1)), 50.0);
}

TEST_F(ArtFiles, LoadingSlotUnderTheBarIsDarkSoTheRedsReadWell) {
  const BitmapFile& loading = Tex(8);
  for (int y = 6; y <= 13; ++y)
    for (int x = 1; x <= 317; ++x) {
      const auto c = TableColour(loading, PixelOf(loading, x, y));
      ASSERT_LE(c[0] + c[1] + c[2], 3 * 32) << x << "," << y;
    }
}

TEST_F(ArtFiles, TitleAndPromptHaveBlackBordersLikeTheScreenBehindThem) {
  for (int n : {7, 9}) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    const BitmapFile& picture = Tex(n);
    for (int x = 0; x < picture.width; ++x) {
      EXPECT_EQ(PixelOf(picture, x, 0), 0);
      EXPECT_EQ(PixelOf(picture, x, picture.height - 1), 0);
    }
    for (int y = 0; y < picture.height; ++y) {
      EXPECT_EQ(PixelOf(picture, 0, y), 0);
      EXPECT_EQ(PixelOf(picture, picture.width - 1, y), 0);
    }
  }
}

TEST_F(ArtFiles, TheBuildsDataDirectoryHoldsTheSamePictures) {
  for (int n = 1; n <= kPictures; ++n) {
    SCOPED_TRACE("tex" + std::to_string(n) + ".bmp");
    EXPECT_EQ(ReadAll(std::string(ECHO_DATA_DIR) + "/tex" + std::to_string(n) + ".bmp"), Tex(n).bytes);
  }
}

}  // namespace
