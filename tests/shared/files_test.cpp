#include "shared/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/sim/sim_machine.h"
#include "tests/shared/temp_dir.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
  }
  TempDir dir;
};

int StopCode(void (*action)()) {
  try {
    action();
  } catch (const SimProgramEnded& ended) {
    return ended.code;
  }
  return -1;
}

bool OnlyEntriesAre(std::initializer_list<std::string> names) {
  size_t count = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) {
    ++count;
    bool known = false;
    for (auto& name : names) known = known || entry.path().filename() == name;
    if (!known) return false;
  }
  return count == names.size();
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCaseAndAnExactMatchWins) {
  WriteFileBytes("MAP1.MAP", "A");
  char found[kFileNameBytes];
  ASSERT_TRUE(FindFileName("map1.map", found, sizeof found));
  EXPECT_STREQ("MAP1.MAP", found);

  WriteFileBytes("map1.map", "B");
  ASSERT_TRUE(FindFileName("map1.map", found, sizeof found));
  EXPECT_STREQ("map1.map", found);
  EXPECT_FALSE(FindFileName("map2.map", found, sizeof found));
}

TEST_F(FilesTest, AReadOnlyOrMissingFileCannotBeOpenedForReading) {
  WriteFileBytes("a.bin", "xyz");
  WriteFileBytes("b.bin", "xyz");
  chmod("b.bin", 0444);
  std::filesystem::create_directory("c.bin");
  InFile file;
  EXPECT_TRUE(OpenForReading(file, "A.BIN"));
  CloseInFile(file);
  EXPECT_FALSE(OpenForReading(file, "b.bin"));
  EXPECT_FALSE(OpenForReading(file, "c.bin"));
  EXPECT_FALSE(OpenForReading(file, "missing.bin"));
}

TEST_F(FilesTest, ReadsLittleEndianWordsAndStopsWithError100PastTheEnd) {
  WriteFileBytes("w.bin", std::string("\x34\x12\x07", 3));
  static InFile file;
  ASSERT_TRUE(OpenForReading(file, "w.bin"));
  EXPECT_EQ(0x1234, ReadWord(file));
  EXPECT_EQ(100, StopCode([] { ReadWord(file); }));
}

TEST_F(FilesTest, AWrittenFileReplacesTheOldOneUnderItsOwnSpelling) {
  WriteFileBytes("VESK.CFG", "old");
  OutFile file;
  CreateOutFile(file, "vesk.cfg");
  WriteBytes(file, "new!", 4);
  CloseOutFile(file);
  EXPECT_EQ("new!", ReadFileBytes("VESK.CFG"));
  EXPECT_TRUE(OnlyEntriesAre({"VESK.CFG"}));
}

TEST_F(FilesTest, AReadOnlyTargetStopsTheFirstWriteWithError5AndStaysWhole) {
  WriteFileBytes("SAVEGAME.SAV", "old");
  chmod("SAVEGAME.SAV", 0444);
  static OutFile file;
  CreateOutFile(file, "SAVEGAME.SAV");  // not reported yet
  EXPECT_EQ(5, StopCode([] { WriteByte(file, 1); }));
  EXPECT_EQ("old", ReadFileBytes("SAVEGAME.SAV"));
  EXPECT_TRUE(OnlyEntriesAre({"SAVEGAME.SAV"}));
  EXPECT_NE(std::string(SimLastFailure()).find("Runtime error 5"), std::string::npos);
}

TEST_F(FilesTest, ADirectoryThatCannotBeWrittenStopsWithError5) {
  if (geteuid() == 0) {
    // Root writes anywhere; a read-only directory is the same fault as a
    // read-only file for root, which the test above covers.
    GTEST_SKIP() << "directory permissions do not bind root";
  }
  chmod(".", 0555);
  static OutFile file;
  CreateOutFile(file, "VESK.CFG");
  EXPECT_EQ(5, StopCode([] { WriteByte(file, 1); }));
  chmod(".", 0755);
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
  WriteFileBytes("map1.map", std::string(4096, '\1'));
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = {100, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  static OutFile file;
  CreateOutFile(file, "map1.map");
  static std::string cells(4096, '\0');
  int code = StopCode([] { WriteBytes(file, cells.data(), cells.size()); });
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(101, code);
  EXPECT_EQ(std::string(4096, '\1'), ReadFileBytes("map1.map"));
  EXPECT_TRUE(OnlyEntriesAre({"map1.map"}));
}

}  // namespace
