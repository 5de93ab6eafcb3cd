// The three maps shipped for a first game: generated maps that can be played
// through. The player is a 32 x 32 square moving on the 32-pixel grid of the
// cells, so walking from cell to cell through open cells is the game's own
// measure of a way through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/setup/map_check.h"
#include "tests/setup/setup_fixture.h"

namespace {

int FindOnly(const TileMap& map, uint8_t value, int& count) {
  int found = -1;
  count = 0;
  for (int cell = 0; cell < kMapCells; ++cell) {
    if (map.cells[cell] == value) {
      found = cell;
      ++count;
    }
  }
  return found;
}

bool ExitReachable(const TileMap& map, int start, int exit) {
  bool seen[kMapCells] = {};
  int queue[kMapCells];
  int head = 0;
  int tail = 0;
  queue[tail++] = start;
  seen[start] = true;
  while (head < tail) {
    int cell = queue[head++];
    if (cell == exit) return true;
    int column = cell % kMapColumns;
    int row = cell / kMapColumns;
    const int next[4][2] = {{column + 1, row}, {column - 1, row}, {column, row + 1}, {column, row - 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= kMapColumns || n[1] < 0 || n[1] >= kMapRows) continue;
      int neighbour = MapIndex(n[0], n[1]);
      if (seen[neighbour] || map.cells[neighbour] == kCellWall) continue;
      seen[neighbour] = true;
      queue[tail++] = neighbour;
    }
  }
  return false;
}

TEST(DefaultMaps, EachHasOneStartAndOneExitJoinedByOpenCells) {
  for (int level = 0; level < kLevelCount; ++level) {
    char name[16];
    MapFileName(level, name);
    const std::string path = std::string(ECHO_DATA_DIR) + "/" + name;
    EXPECT_EQ(4096u, ReadFileBytes(path).size()) << path;
    TileMap map;
    ASSERT_TRUE(ReadMap(path, map)) << path;
    EXPECT_EQ("", GeneratedMapFault(map)) << name;
    int starts = 0;
    int exits = 0;
    int start = FindOnly(map, kCellStart, starts);
    int exit = FindOnly(map, kCellExit, exits);
    ASSERT_EQ(1, starts) << name;
    ASSERT_EQ(1, exits) << name;
    EXPECT_TRUE(ExitReachable(map, start, exit)) << name;
  }
}

TEST(DefaultMaps, AreThreeDifferentMaps) {
  TileMap maps[kLevelCount];
  for (int level = 0; level < kLevelCount; ++level) {
    char name[16];
    MapFileName(level, name);
    ASSERT_TRUE(ReadMap(std::string(ECHO_DATA_DIR) + "/" + name, maps[level]));
  }
  EXPECT_NE(0, std::memcmp(maps[0].cells, maps[1].cells, kMapCells));
  EXPECT_NE(0, std::memcmp(maps[1].cells, maps[2].cells, kMapCells));
}

}  // namespace
