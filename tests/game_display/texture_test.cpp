#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/screen.h"
#include "game/play/loading_screen.h"
#include "game/play/startup.h"

namespace {

using Colour = std::array<uint8_t, 3>;

Colour DacEntry(int index) {
  const Dac& dac = SimDac();
  return {dac.entries[index][0], dac.entries[index][1], dac.entries[index][2]};
}

bool IsEmpty(const Texture& texture) {
  for (uint8_t byte : texture.header) {
    if (byte != 0) return false;
  }
  return texture.pixels == nullptr;
}

std::vector<uint8_t> Tail(const std::vector<uint8_t>& bytes, size_t count) {
  return {bytes.end() - static_cast<long>(count), bytes.end()};
}

std::vector<uint8_t> Row(const Texture& texture, int row) {
  int32_t width = TextureWidth(texture);
  const uint8_t* start = texture.pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
  return {start, start + width};
}

using TextureTest = DisplayTest;

TEST_F(TextureTest, MissingOrReadOnlyFileLeavesTheTextureEmpty) {
  Texture texture{};
  EXPECT_EQ(LoadBitmapFile("tex1.bmp", texture), kBitmapMissing);
  EXPECT_FALSE(LoadBitmap("tex1.bmp", texture));
  EXPECT_TRUE(IsEmpty(texture));

  WriteFileBytes("tex2.bmp", PatternBitmap(32, 32));
  ASSERT_EQ(chmod("tex2.bmp", 0444), 0);
  EXPECT_FALSE(LoadBitmap("tex2.bmp", texture));
  EXPECT_TRUE(IsEmpty(texture));
}

TEST_F(TextureTest, RowsAreTurnedUprightAndTheHeaderIsKept) {
  std::vector<uint8_t> file = PatternBitmap(32, 32);
  ASSERT_EQ(file.size(), 2102u);
  WriteFileBytes("tex1.bmp", file);
  Texture texture{};
  ASSERT_TRUE(LoadBitmap("tex1.bmp", texture));
  EXPECT_EQ(TextureWidth(texture), 32);
  EXPECT_EQ(TextureHeight(texture), 32);
  EXPECT_EQ(0, std::memcmp(texture.header, file.data(), kBitmapHeaderBytes));
  EXPECT_EQ(Row(texture, 0), Tail(file, 32));  // the file's last row is the top row
  EXPECT_EQ(Row(texture, 31), std::vector<uint8_t>(file.begin() + 1078, file.begin() + 1110));
  ReleaseTexture(texture);
  EXPECT_EQ(texture.pixels, nullptr);
}

TEST_F(TextureTest, PixelsAreReadFromByte1078WhateverTheOffsetFieldSays) {
  std::vector<uint8_t> file = PatternBitmap(32, 32);
  file[10] = 0xD0;  // 2000
  file[11] = 0x07;
  WriteFileBytes("tex1.bmp", file);
  Texture texture{};
  ASSERT_TRUE(LoadBitmap("tex1.bmp", texture));
  EXPECT_EQ(Row(texture, 0), Tail(file, 32));
  ReleaseTexture(texture);
}

TEST_F(TextureTest, PaddedRowsOfWidth30ComeOutSheared) {
  std::vector<uint8_t> file = BitmapHeader(30, 4);
  for (int i = 0; i < 4 * 32; ++i) file.push_back(static_cast<uint8_t>(i));  // rows padded to 32
  WriteFileBytes("tex1.bmp", file);
  Texture texture{};
  ASSERT_TRUE(LoadBitmap("tex1.bmp", texture));
  // Rows are taken 30 bytes apart: the bottom row is bytes 0-29, the one above
  // it 30-59 (two padding bytes and 28 of the next stored row).
  for (int r = 0; r < 4; ++r) {
    std::vector<uint8_t> expected(30);
    for (int c = 0; c < 30; ++c) expected[c] = static_cast<uint8_t>(r * 30 + c);
    EXPECT_EQ(Row(texture, 3 - r), expected) << r;
  }
  ReleaseTexture(texture);
}

TEST_F(TextureTest, LoadingLeavesThePaletteAndTheColourTableReplacesIt) {
  std::vector<uint8_t> file = PatternBitmap(8, 8);
  SetColourTableEntry(file, 9, 255, 128, 4);
  SetColourTableEntry(file, 255, 3, 7, 252);
  WriteFileBytes("tex10.bmp", file);
  SetDacWriteIndex(200);
  WriteDacColour(11, 12, 13);

  Texture quiet{};
  ASSERT_TRUE(LoadBitmap("tex10.bmp", quiet));
  EXPECT_EQ(DacEntry(9), (Colour{0, 0, 0}));
  EXPECT_EQ(DacEntry(200), (Colour{11, 12, 13}));

  Texture marker{};
  ASSERT_TRUE(LoadBitmap("tex10.bmp", marker));
  EXPECT_EQ(DacEntry(9), (Colour{0, 0, 0}));
  LoadColourTable(marker);
  EXPECT_EQ(DacEntry(9), (Colour{1, 32, 63}));
  EXPECT_EQ(DacEntry(255), (Colour{63, 1, 0}));
  EXPECT_EQ(DacEntry(200), (Colour{0, 0, 0}));  // all 256 entries are written
  ReleaseTexture(quiet);
  ReleaseTexture(marker);
}

struct SizeCase {
  const char* name;
  int32_t width, height;
};

class RefusedSizeTest : public DisplayTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RefusedSizeTest, IsRefusedAndChangesNothing) {
  std::vector<uint8_t> file = BitmapHeader(GetParam().width, GetParam().height);
  SetColourTableEntry(file, 1, 40, 40, 40);
  file.resize(file.size() + 64, 0);
  WriteFileBytes("tex7.bmp", file);
  Texture texture{};
  EXPECT_EQ(LoadBitmapFile("tex7.bmp", texture), kBitmapBadSize);
  EXPECT_FALSE(LoadBitmap("tex7.bmp", texture));
  EXPECT_TRUE(IsEmpty(texture));
  EXPECT_EQ(DacEntry(1), (Colour{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    OutsideTheLimits, RefusedSizeTest,
    ::testing::Values(SizeCase{"ZeroWidth", 0, 32}, SizeCase{"ZeroHeight", 32, 0},
                      SizeCase{"NegativeWidth", -32, 32}, SizeCase{"TopDown", 32, -32},
                      SizeCase{"TooWide", 4097, 1}, SizeCase{"TooTall", 1, 4097},
                      SizeCase{"MostNegative", INT32_MIN, 1}, SizeCase{"Huge", INT32_MAX, INT32_MAX}),
    [](const ::testing::TestParamInfo<SizeCase>& testCase) { return std::string(testCase.param.name); });

class AcceptedSizeTest : public DisplayTest, public ::testing::WithParamInterface<SizeCase> {};

// The whole picture is kept, also beyond 65535 pixels.
TEST_P(AcceptedSizeTest, LoadsEveryPixel) {
  const int32_t w = GetParam().width, h = GetParam().height;
  std::vector<uint8_t> file = PatternBitmap(w, h);
  WriteFileBytes("tex7.bmp", file);
  Texture texture{};
  ASSERT_EQ(LoadBitmapFile("tex7.bmp", texture), kBitmapLoaded);
  EXPECT_EQ(Row(texture, 0), Tail(file, static_cast<size_t>(w)));
  EXPECT_EQ(Row(texture, h - 1),
            std::vector<uint8_t>(file.begin() + 1078, file.begin() + 1078 + w));
  ReleaseTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(
    WithinTheLimits, AcceptedSizeTest,
    ::testing::Values(SizeCase{"OnePixel", 1, 1}, SizeCase{"Widest", 4096, 1},
                      SizeCase{"Tallest", 1, 4096}, SizeCase{"Beyond16Bits", 300, 300},
                      SizeCase{"Largest", 4096, 4096}),
    [](const ::testing::TestParamInfo<SizeCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(TextureTest, AFileThatEndsTooEarlyStopsWithError100) {
  std::vector<uint8_t> file = PatternBitmap(32, 32);
  file.pop_back();
  WriteFileBytes("tex1.bmp", file);
  Texture texture{};
  EXPECT_EQ(EndCode([&] { LoadBitmap("tex1.bmp", texture); }), 100);
  ReleaseTexture(texture);

  WriteFileBytes("tex2.bmp", std::vector<uint8_t>(500, 1));  // not even a whole header
  Texture other{};
  EXPECT_EQ(EndCode([&] { LoadBitmap("tex2.bmp", other); }), 100);
  EXPECT_TRUE(IsEmpty(other));

  // A header that claims the largest picture over a file of header alone
  // stops at once: no 16 MB block is taken for pixels that are not there.
  std::vector<uint8_t> claim = PatternBitmap(1, 1);
  claim.resize(1078);
  const uint8_t side[4] = {0x00, 0x10, 0x00, 0x00};  // 4096
  std::memcpy(claim.data() + 18, side, 4);
  std::memcpy(claim.data() + 22, side, 4);
  WriteFileBytes("tex3.bmp", claim);
  Texture claimed{};
  EXPECT_EQ(EndCode([&] { LoadBitmap("tex3.bmp", claimed); }), 100);
  EXPECT_TRUE(IsEmpty(claimed));
}

class TileImagesTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    StartGraphics(0x101);
    loadStep = 0;
    for (int n = 1; n <= 6; ++n) WriteFileBytes("tex" + std::to_string(n) + ".bmp", PatternBitmap(32, 32));
  }
};

TEST_F(TileImagesTest, LoadsSixImagesWithABarBlockEach) {
  LoadTileImages();
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(TextureWidth(textures[slot]), 32) << slot;
    EXPECT_NE(textures[slot].pixels, nullptr) << slot;
  }
  EXPECT_EQ(loadStep, 6);
  EXPECT_EQ(DacEntry(196), (Colour{60, 0, 0}));
  EXPECT_EQ(DacEntry(197), (Colour{63, 0, 0}));
}

TEST_F(TileImagesTest, AMissingTileEndsStartUpAfterTheImagesBeforeIt) {
  std::remove("tex4.bmp");
  EXPECT_NE(EndCode([] { LoadTileImages(); }), -1);
  EXPECT_EQ(loadStep, 3);
  EXPECT_NE(TextRow(1).find("ERROR 1: FILE NOT FOUND"), std::string::npos) << TextRow(1);
}

TEST_F(TileImagesTest, AnUnusableTileEndsStartUpNamingTheFile) {
  std::vector<uint8_t> file = BitmapHeader(0, 32);
  WriteFileBytes("tex2.bmp", file);
  EXPECT_NE(EndCode([] { LoadTileImages(); }), -1);
  EXPECT_EQ(loadStep, 1);
  EXPECT_NE(TextRow(1).find("ERROR 3: BAD PICTURE tex2.bmp"), std::string::npos) << TextRow(1);
  EXPECT_EQ(textures[1].pixels, nullptr);
}

TEST_F(DisplayTest, TitlePicturesThatAreMissingOrUnusableAreSkipped) {
  StartGraphics(0x101);
  MakeUniformTexture(markerImage, 8, 8, 77);
  WriteFileBytes("tex7.bmp", BitmapHeader(-5, 10));
  WriteFileBytes("tex9.bmp", PatternBitmap(64, 16));
  LoadTitleImages();
  EXPECT_EQ(SimFrameBuffer()[640 * 480 - 1], 77);  // the disk marker came first
  EXPECT_TRUE(IsEmpty(textures[6]));
  EXPECT_TRUE(IsEmpty(textures[7]));
  EXPECT_EQ(TextureWidth(textures[8]), 64);
  EXPECT_NE(textures[8].pixels, nullptr);
}

TEST_F(DisplayTest, FreeingTheTitlePicturesKeepsTheirHeaders) {
  WriteFileBytes("tex7.bmp", PatternBitmap(40, 8));
  WriteFileBytes("tex8.bmp", PatternBitmap(320, 20));
  LoadTitleImages();
  ASSERT_NE(textures[7].pixels, nullptr);
  FreeTitleImages();
  for (int slot = 6; slot < 9; ++slot) EXPECT_EQ(textures[slot].pixels, nullptr) << slot;
  EXPECT_EQ(TextureWidth(textures[7]), 320);
  EXPECT_EQ(TextureWidth(textures[6]), 40);
}

}  // namespace
