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
