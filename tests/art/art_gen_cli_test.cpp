// Running art-gen: its arguments, repeat runs and a directory that already
// holds pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/art/bitmap_reader.h"

namespace {

class ArtGenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = MakeTempDirectory();
    ASSERT_FALSE(directory.empty());
  }
  void TearDown() override { RemoveDirectory(directory); }
  std::string directory;
};

TEST_F(ArtGenRun, WithoutExactlyOneDirectoryItPrintsUsageAndWritesNothing) {
  EXPECT_EQ(RunArtGen(""), 2);
  EXPECT_EQ(RunArtGen("'" + directory + "' '" + directory + "'"), 2);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(ArtGenRun, IconsAreWrittenOnlyWithTheirOwnOptionAndADirectory) {
  EXPECT_EQ(RunArtGen("--icons"), 2);
  EXPECT_EQ(RunArtGen("--icon '" + directory + "'"), 2);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
  ASSERT_EQ(RunArtGen("--icons '" + directory + "'"), 0);
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::vector<uint8_t> png =
        ReadAll(directory + "/echo-maze-" + std::to_string(size) + ".png");
    ASSERT_GE(png.size(), 24u) << size;
    auto word = [&](size_t at) {
      return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(word(16), size);  // IHDR's width and height
    EXPECT_EQ(word(20), size);
  }
  EXPECT_TRUE(std::filesystem::exists(directory + "/window_icon.inc"));
}

TEST_F(ArtGenRun, AMissingDirectoryOrAFileIsRefused) {
  EXPECT_EQ(RunArtGen("'" + directory + "/absent'"), 1);
  const std::string file = directory + "/plain";
  std::ofstream(file) << "x";
  EXPECT_EQ(RunArtGen("'" + file + "'"), 1);
  EXPECT_FALSE(std::filesystem::exists(directory + "/absent"));
}

TEST_F(ArtGenRun, RepeatRunsWriteIdenticalFilesAndReplaceOldOnesCleanly) {
  ASSERT_EQ(RunArtGen("'" + directory + "'"), 0);
  std::vector<std::vector<uint8_t>> first;
  for (int n = 1; n <= 10; ++n) first.push_back(ReadAll(directory + "/tex" + std::to_string(n) + ".bmp"));
  std::ofstream(directory + "/tex4.bmp", std::ios::trunc) << "stale";
  ASSERT_EQ(RunArtGen("'" + directory + "'"), 0);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(ReadAll(directory + "/tex" + std::to_string(n) + ".bmp"), first[static_cast<size_t>(n - 1)]) << n;
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
  EXPECT_EQ(entries, 10);  // nothing left over from writing
}

}  // namespace
