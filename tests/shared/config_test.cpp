#include "shared/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/sim/sim_machine.h"
#include "tests/shared/temp_dir.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
    gameConfig = {};
  }
  TempDir dir;
};

TEST_F(ConfigTest, AMissingFileGivesTheDefaultsAndCreatesNothing) {
  ReadConfigFile("VESK.CFG");
  EXPECT_EQ(2000, gameConfig.beepFrequency);
  EXPECT_EQ(1, gameConfig.beepInterval);
  EXPECT_EQ(0x101, gameConfig.modeNumber);
  EXPECT_FALSE(FileExists("VESK.CFG"));
}

TEST_F(ConfigTest, AReadOnlyFileCountsAsMissing) {
  WriteFileBytes("VESK.CFG", std::string("\x6e\x00\x05\x00\x07\x01", 6));
  chmod("VESK.CFG", 0444);
  ReadConfigFile("vesk.cfg");
  EXPECT_EQ(2000, gameConfig.beepFrequency);
}

TEST_F(ConfigTest, ReadsThreeLittleEndianWordsUncheckedAndIgnoresTheRest) {
  WriteFileBytes("vesk.cfg", std::string("\x6e\x00\x00\x80\x0a\x01\xff\xff", 8));
  ReadConfigFile("VESK.CFG");
  EXPECT_EQ(110, gameConfig.beepFrequency);
  EXPECT_EQ(0x8000, gameConfig.beepInterval);
  EXPECT_EQ(0x10A, gameConfig.modeNumber);
}

TEST_F(ConfigTest, AFileShorterThanSixBytesStopsWithError100) {
  WriteFileBytes("VESK.CFG", std::string("\xd0\x07\x01\x00", 4));
  try {
    ReadConfigFile("VESK.CFG");
    FAIL() << "the short file was accepted";
  } catch (const SimProgramEnded& ended) {
    EXPECT_EQ(100, ended.code);
  }
}

TEST_F(ConfigTest, WritesTheDefaultsAsTheSixKnownBytes) {
  ReadConfigFile("VESK.CFG");
  WriteConfig();
  EXPECT_EQ(std::string("\xd0\x07\x01\x00\x01\x01", 6), ReadFileBytes("VESK.CFG"));
}

TEST_F(ConfigTest, SavingOverAReadOnlyFileStopsWithError5AndKeepsIt) {
  const std::string old("\x6e\x00\x05\x00\x07\x01", 6);
  WriteFileBytes("VESK.CFG", old);
  chmod("VESK.CFG", 0444);
  gameConfig = {2025, 3, 0x105};
  try {
    WriteConfig();
    FAIL() << "the read-only file was replaced";
  } catch (const SimProgramEnded& ended) {
    EXPECT_EQ(5, ended.code);
  }
  EXPECT_EQ(old, ReadFileBytes("VESK.CFG"));
}

}  // namespace
