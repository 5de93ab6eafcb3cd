// The two exits and the configuration file setup reads and writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/sim/sim_machine.h"
#include "tests/setup/setup_fixture.h"

namespace {

const std::string kDefaults("\xd0\x07\x01\x00\x01\x01", 6);

void ExpectPlainScreen() {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(' ', CharAt(column, row)) << column << "," << row;
      ASSERT_EQ(0x07, AttributeAt(column, row)) << column << "," << row;
    }
  }
}

TEST_F(SetupTest, SavingWithoutChangesWritesTheDefaultsAndEndsWithAPlainScreen) {
  EXPECT_EQ(0, RunSetupWithKeys("Up Enter"));
  EXPECT_EQ(kDefaults, ReadFileBytes("VESK.CFG"));
  EXPECT_EQ("VESK.CFG\n", DirectoryListing()) << "no temporary file is left behind";
  ExpectPlainScreen();
}

TEST_F(SetupTest, SavingWritesTheChangedValuesLittleEndian) {
  EXPECT_EQ(0, RunSetupWithKeys("Right Down Right Right Down*4 Enter"));
  EXPECT_EQ(ConfigBytes(2025, 3, 0x101), ReadFileBytes("VESK.CFG"));
}

TEST_F(SetupTest, QuittingWithoutSavingWritesNothingWhateverWasChanged) {
  EXPECT_EQ(0, RunSetupWithKeys("Right*4 Down Right Down*3 Enter"));
  EXPECT_FALSE(FileExists("VESK.CFG"));
  ExpectPlainScreen();

  SetUp();
  WriteFileBytes("vesk.cfg", ConfigBytes(110, 4, 0x107));
  EXPECT_EQ(0, RunSetupWithKeys("Left Down Left Down*3 Enter"));
  EXPECT_EQ(ConfigBytes(110, 4, 0x107), ReadFileBytes("vesk.cfg"));
  EXPECT_EQ("vesk.cfg\n", DirectoryListing());
}

TEST_F(SetupTest, TheConfigurationIsFoundWhateverTheCaseOfItsName) {
  WriteFileBytes("Vesk.Cfg", ConfigBytes(110, 4, 0x107) + "extra");
  EXPECT_EQ(0, RunSetupWithKeys("Left Up Enter"));
  // Replaced under its own name; the bytes behind the six were never read.
  EXPECT_EQ(ConfigBytes(85, 4, 0x107), ReadFileBytes("Vesk.Cfg"));
  EXPECT_EQ("Vesk.Cfg\n", DirectoryListing());
}

TEST_F(SetupTest, AReadOnlyConfigurationShowsTheDefaultsAndCannotBeSaved) {
  const std::string old = ConfigBytes(110, 4, 0x107);
  WriteFileBytes("VESK.CFG", old);
  chmod("VESK.CFG", 0444);

  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(""));
  EXPECT_EQ("2000", TextAt(56, 9, 4));
  EXPECT_EQ("1", TextAt(54, 10, 1));

  SetUp();
  EXPECT_EQ(5, RunSetupWithKeys("Right Up Enter"));
  EXPECT_EQ(old, ReadFileBytes("VESK.CFG"));
  struct stat status;
  ASSERT_EQ(0, stat("VESK.CFG", &status));
  EXPECT_EQ(0444u, status.st_mode & 0777);
  EXPECT_EQ("VESK.CFG\n", DirectoryListing());
  // Setup stopped where it stood: the menu is still on the screen.
  EXPECT_EQ("Zakończ i zapisz", TextAt(33, 14, 16));
}

TEST_F(SetupTest, TheCursorIsHiddenWhileSetupRunsAndShownAgainAtTheExit) {
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys("Down"));
  EXPECT_EQ(0x10, SimCursorStart());
  SetUp();
  EXPECT_EQ(0, RunSetupWithKeys("Up Up Enter"));
  EXPECT_LT(SimCursorStart(), 0x10);
}

}  // namespace
