// The difficulty chooser behind "Generuj nowe mapy" and the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "setup/menu.h"
#include "tests/setup/map_check.h"
#include "tests/setup/setup_fixture.h"

namespace {

constexpr const char* kOpen = "Down*2 Enter";

// The level name behind the prompt, up to the window's right edge.
std::string ShownLevel() {
  std::string shown = TextAt(47, 9, 15);
  return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

TEST_F(SetupTest, TheChooserOpensOnTheMiddleLevelBehindThePrompt) {
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(kOpen));
  EXPECT_EQ("Wybierz poziom trudności:", TextAt(22, 9, 25));
  EXPECT_EQ("Średni", ShownLevel());
  EXPECT_EQ(std::string(41, ' '), TextAt(21, 10, 41)) << "the menu is cleared away";
  for (int row = 8; row <= 14; ++row) {
    for (int column = 21; column <= 61; ++column) {
      EXPECT_EQ(0x30, AttributeAt(column, row)) << column << "," << row;
    }
  }
}

struct LevelCase {
  const char* keys;
  const char* level;
};

void PrintTo(const LevelCase& level, std::ostream* stream) { *stream << level.keys; }

const LevelCase kLevels[] = {
    {"Left", "Łatwy"},
    {"Left Left", "Bardzo łatwy"},
    {"Left*5", "Bardzo łatwy"},  // no wrap at the first level
    {"Right", "Trudny"},
    {"Right*2", "Bardzo trudny"},
    {"Right*6", "Bardzo trudny"},  // nor at the last
    {"Right*2 Left", "Trudny"},
    {"Up Down Space K M q", "Średni"},  // other keys do nothing
    {"Left*2 Esc Enter", "Średni"},     // every opening starts in the middle
    {"Right Esc Down Up Enter", "Średni"},
};

class DifficultyLevels : public SetupTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DifficultyLevels, LeftAndRightMoveWithoutWrapping) {
  const LevelCase& level = GetParam();
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " " + level.keys));
  EXPECT_EQ(level.level, ShownLevel());
  EXPECT_EQ("", DirectoryListing());
}

INSTANTIATE_TEST_SUITE_P(Setup, DifficultyLevels, ::testing::ValuesIn(kLevels));

TEST_F(SetupTest, EscLeavesTheChooserWithoutWritingAnyMap) {
  WriteFileBytes("map2.map", "old");
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " Right Esc"));
  EXPECT_EQ("map2.map\n", DirectoryListing());
  EXPECT_EQ("old", ReadFileBytes("map2.map"));
  EXPECT_EQ(2, menuSelection);
  EXPECT_EQ(0x70, AttributeAt(23, 11));
  EXPECT_EQ("Generuj nowe mapy", TextAt(33, 11, 17));
}

TEST_F(SetupTest, EnterWritesThreeGeneratedMapsAndReturnsToTheMenu) {
  WriteFileBytes("MAP2.MAP", std::string(5000, '\x07'));
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " Enter"));
  EXPECT_EQ("MAP2.MAP\nmap1.map\nmap3.map\n", DirectoryListing())
      << "an existing map of another case is replaced under its own name";
  for (const char* name : {"map1.map", "MAP2.MAP", "map3.map"}) {
    std::string bytes = ReadFileBytes(name);
    EXPECT_EQ(4096u, bytes.size()) << name;
    TileMap map;
    ASSERT_TRUE(ReadMap(name, map));
    EXPECT_EQ("", GeneratedMapFault(map)) << name;
  }
  EXPECT_NE(ReadFileBytes("map1.map"), ReadFileBytes("map3.map"));
  EXPECT_EQ(2, menuSelection);
  EXPECT_EQ("Generuj nowe mapy", TextAt(33, 11, 17));
  EXPECT_EQ(0x70, AttributeAt(23, 11));
}

TEST_F(SetupTest, TheChosenLevelSetsHowManyWallsTheMapsGet) {
  auto wallShare = [] {
    long walls = 0;
    for (const char* name : {"map1.map", "map2.map", "map3.map"}) {
      TileMap map;
      EXPECT_TRUE(ReadMap(name, map));
      walls += WallsOutsideWindows(map);
    }
    return static_cast<double>(walls) / (3.0 * CellsOutsideWindows());
  };
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " Left*2 Enter"));
  EXPECT_NEAR(0.15, wallShare(), 0.02);
  SetUp();
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " Right*2 Enter"));
  EXPECT_NEAR(0.34, wallShare(), 0.02);
}

// Maps already written stay whole; the read-only one is not touched.
TEST_F(SetupTest, AReadOnlyMapStopsSetupWithError5AndKeepsEveryFileWhole) {
  WriteFileBytes("map2.map", "kept");
  chmod("map2.map", 0444);
  EXPECT_EQ(5, RunSetupWithKeys(std::string(kOpen) + " Enter"));
  EXPECT_EQ("map1.map\nmap2.map\n", DirectoryListing()) << "no temporary file is left";
  EXPECT_EQ(4096u, ReadFileBytes("map1.map").size());
  EXPECT_EQ("kept", ReadFileBytes("map2.map"));
}

}  // namespace
