#include <cstring>

#include "game/assets/maps.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "game/play/placement.h"
#include "tests/game_play/play_fixture.h"

namespace {

using PlacementTest = PlayTest;

struct Placed {
  int16_t startX = -7, startY = -7, exitX = -7, exitY = -7;
};

TEST_F(PlacementTest, StartAndExitBecomeTheirCellsTopLeftPixels) {
  SetCell(1, 5, 0, kCellStart);
  SetCell(1, 40, 62, kCellExit);
  Placed p;
  PlaceStartAndExit(p.startX, p.startY, p.exitX, p.exitY, 1);
  EXPECT_EQ(p.startX, 160);
  EXPECT_EQ(p.startY, 0);
  EXPECT_EQ(p.exitX, 1280);
  EXPECT_EQ(p.exitY, 1984);
}

TEST_F(PlacementTest, TheLastStartAndExitInRowMajorOrderWin) {
  SetCell(0, 50, 3, kCellStart);
  SetCell(0, 1, 4, kCellStart);
  SetCell(0, 63, 63, kCellExit);
  SetCell(0, 0, 63, kCellExit);
  SetCell(0, 62, 62, kCellExit);
  Placed p;
  PlaceStartAndExit(p.startX, p.startY, p.exitX, p.exitY, 0);
  EXPECT_EQ(p.startX, 32);
  EXPECT_EQ(p.startY, 128);
  EXPECT_EQ(p.exitX, 2016);
  EXPECT_EQ(p.exitY, 2016);
}

TEST_F(PlacementTest, AMissingCellLeavesItsPairUntouched) {
  SetCell(2, 3, 4, kCellStart);
  Placed p;
  PlaceStartAndExit(p.startX, p.startY, p.exitX, p.exitY, 2);
  EXPECT_EQ(p.startX, 96);
  EXPECT_EQ(p.startY, 128);
  EXPECT_EQ(p.exitX, -7);
  EXPECT_EQ(p.exitY, -7);

  SetCell(2, 3, 4, kCellFloor);
  SetCell(2, 9, 9, kCellExit);
  Placed q;
  PlaceStartAndExit(q.startX, q.startY, q.exitX, q.exitY, 2);
  EXPECT_EQ(q.startX, -7);
  EXPECT_EQ(q.startY, -7);
  EXPECT_EQ(q.exitX, 288);
  EXPECT_EQ(q.exitY, 288);
}

TEST_F(PlacementTest, OnlyTheNamedLevelIsScannedAndNoCellChanges) {
  SetCell(0, 1, 1, kCellStart);
  SetCell(1, 2, 2, kCellStart);
  SetCell(1, 3, 3, kCellExit);
  const TileMap before = *levelMaps[1];
  Placed p;
  PlaceStartAndExit(p.startX, p.startY, p.exitX, p.exitY, 1);
  EXPECT_EQ(p.startX, 64);
  EXPECT_EQ(p.exitY, 96);
  EXPECT_EQ(0, std::memcmp(before.cells, levelMaps[1]->cells, kMapCells));
}

TEST_F(PlacementTest, CentreAnchorPutsTheMarkerInTheMiddleOfTheScreen) {
  screen.width = 640;
  screen.height = 480;
  CentreAnchor();
  EXPECT_EQ(gameState.anchorX, 304);
  EXPECT_EQ(gameState.anchorY, 224);
  screen.width = 1280;
  screen.height = 1024;
  CentreAnchor();
  EXPECT_EQ(gameState.anchorX, 624);
  EXPECT_EQ(gameState.anchorY, 496);
}

}  // namespace
