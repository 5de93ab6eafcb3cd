/*
 * Tests the writing of numbered PNG screenshots: the choice of file name, the stored pixels and
 * the failure cases. The fixture makes a fresh temporary directory the working directory, because
 * pictures are written under relative names, so the numbering starts at 0001. Picture makes the
 * input, and ReadPng decodes a written file with libpng for comparison.
 */
#include "platform/common/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/echo-shot-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it, or the process would keep a working directory that
    // no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path dir_, previous_;
};

std::vector<uint8_t> Picture(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // i * 7 alone would repeat every 256 bytes; i / 5 breaks that up, so shifted data shows. Byte 40
  // is 280 + 8 = 288, stored as 32.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 5);
  return rgb;
}

// The pixels of an 8-bit RGB PNG.
std::vector<uint8_t> ReadPng(const char* name, int& width, int& height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, name)) return {};
  image.format = PNG_FORMAT_RGB;
  // The size follows from the format, so the format has to be set first.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST_F(ScreenshotTest, PicturesTakeTheNextFreeNumberAndHoldThePixels) {
  // Rows of 33 pixels take 99 bytes, not a multiple of four, so row padding would show up as wrong
  // pixels.
  auto rgb = Picture(33, 17);
  char name[64];
  ASSERT_TRUE(WriteScreenshot(rgb.data(), 33, 17, name, sizeof name));
  EXPECT_STREQ(name, "echo-maze-0001.png");
  ASSERT_TRUE(WriteScreenshot(rgb.data(), 33, 17, name, sizeof name));
  EXPECT_STREQ(name, "echo-maze-0002.png");
  int width = 0, height = 0;
  EXPECT_EQ(ReadPng("echo-maze-0002.png", width, height), rgb);
  EXPECT_EQ(width, 33);
  EXPECT_EQ(height, 17);
}

TEST_F(ScreenshotTest, AnEarlierFileIsNeverOverwritten) {
  // Files that were there before, by another program or an earlier run.
  { std::ofstream("echo-maze-0003.png") << "mine"; }
  { std::ofstream("echo-maze-0004.png") << "mine too"; }
  auto rgb = Picture(4, 4);
  char name[64];
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(WriteScreenshot(rgb.data(), 4, 4, name, sizeof name));
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"echo-maze-0001.png", "echo-maze-0002.png",
                                             "echo-maze-0005.png", "echo-maze-0006.png"}));
  std::string text;
  std::getline(std::ifstream("echo-maze-0003.png"), text);
  EXPECT_EQ(text, "mine");
  std::getline(std::ifstream("echo-maze-0004.png"), text);
  EXPECT_EQ(text, "mine too");
}

TEST_F(ScreenshotTest, AFailedWriteLeavesNoFile) {
  // A directory we cannot write into.
  fs::create_directory("locked");
  fs::current_path("locked");
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  auto rgb = Picture(4, 4);
  char name[64];
  bool written = WriteScreenshot(rgb.data(), 4, 4, name, sizeof name);
  // Restored before the skip and the checks, so the directory is usable again however the test
  // ends.
  fs::permissions(".", fs::perms::owner_all);
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  EXPECT_FALSE(written);
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(ScreenshotTest, AFullDiskIsReportedAsAFailure) {
  // Linux's /dev/full opens normally, but writing to it fails with "no space left".
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  auto rgb = Picture(64, 64);
  EXPECT_FALSE(WritePng(fd, rgb.data(), 64, 64));
  close(fd);
}

}  // namespace
