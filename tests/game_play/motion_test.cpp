#include <cmath>

#include "game/input/keyboard.h"
#include "game/play/game_state.h"
#include "game/play/motion.h"
#include "tests/game_play/play_fixture.h"

namespace {

class MotionTest : public PlayTest {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) StepMotion();
  }
  // From rest to full speed holding Right: 21 frames.
  void ReachFullSpeedRight() {
    HoldKeys({kKeyRight});
    Frames(21);
  }
};

TEST_F(MotionTest, HeldKeyAcceleratesToOnePixelPerFrame) {
  PlacePlayer(100, 100);
  ReachFullSpeedRight();
  EXPECT_NEAR(gameState.exactX, 110.5, 1e-9);
  EXPECT_NEAR(gameState.speed, 1.0, 1e-9);
  EXPECT_GE(gameState.speed, 1.0);  // the growth has ended
  EXPECT_EQ(gameState.playerX, 110);
  EXPECT_EQ(gameState.direction, 1);

  StepMotion();
  EXPECT_NEAR(gameState.exactX, 111.5, 1e-9);
  EXPECT_NEAR(gameState.speed, 1.0, 1e-9);
}

TEST_F(MotionTest, ReleasedKeyCoastsNineAndAHalfPixelsOverTwentyFrames) {
  PlacePlayer(100, 100);
  ReachFullSpeedRight();
  const double released = gameState.exactX;
  HoldKeys({});
  Frames(20);
  EXPECT_NEAR(gameState.exactX - released, 9.5, 1e-9);
  EXPECT_NEAR(gameState.speed, 0.0, 1e-9);
  Frames(1);
  EXPECT_EQ(gameState.speed, 0.0);
  const double stopped = gameState.exactX;
  Frames(5);
  EXPECT_EQ(gameState.exactX, stopped);
  EXPECT_EQ(gameState.direction, 1);  // coasting keeps the direction
}

struct PriorityCase {
  const char* name;
  uint8_t first, second;
  uint8_t direction;
  double dx, dy;  // the move of one frame at full speed
};

class MotionPriorityTest : public MotionTest,
                           public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(MotionPriorityTest, OnlyTheFirstArrowInOrderUpDownLeftRightActs) {
  const PriorityCase& c = GetParam();
  PlacePlayer(1000, 1000);
  gameState.speed = 1.0;
  HoldKeys({c.first, c.second});
  StepMotion();
  EXPECT_EQ(gameState.direction, c.direction);
  EXPECT_DOUBLE_EQ(gameState.exactX, 1000 + c.dx);
  EXPECT_DOUBLE_EQ(gameState.exactY, 1000 + c.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MotionPriorityTest,
    ::testing::Values(PriorityCase{"UpAndRight", kKeyUp, kKeyRight, 0, 0, -1},
                      PriorityCase{"DownAndLeft", kKeyDown, kKeyLeft, 2, 0, 1},
                      PriorityCase{"LeftAndRight", kKeyLeft, kKeyRight, 3, -1, 0},
                      PriorityCase{"UpAndDown", kKeyUp, kKeyDown, 0, 0, -1},
                      PriorityCase{"RightAlone", kKeyRight, kKeyRight, 1, 1, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct BlockCase {
  const char* name;
  int playerX;    // the player stands in row 2 (y = 64)
  int wallColumn; // a wall in row 1
  bool blocked;
};

class MotionBlockTest : public MotionTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MotionBlockTest, UpIsBlockedByEitherCellAboveTheSquare) {
  const BlockCase& c = GetParam();
  SetCell(0, c.wallColumn, 1, kCellWall);
  PlacePlayer(c.playerX, 64);
  gameState.speed = 0.5;
  gameState.direction = 1;
  HoldKeys({kKeyUp});
  StepMotion();
  EXPECT_EQ(gameState.direction, 0);  // faces the key's way in both cases
  if (c.blocked) {
    EXPECT_EQ(gameState.speed, 0.0);
    EXPECT_EQ(gameState.exactY, 64.0);
  } else {
    EXPECT_DOUBLE_EQ(gameState.speed, 0.55);
    EXPECT_DOUBLE_EQ(gameState.exactY, 63.5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Walls, MotionBlockTest,
    ::testing::Values(BlockCase{"SpanningWallLeft", 40, 1, true},
                      BlockCase{"SpanningWallRight", 40, 2, true},
                      BlockCase{"AlignedWallBeside", 32, 2, false},
                      BlockCase{"AlignedWallAbove", 32, 1, true},
                      BlockCase{"SpanningNoWall", 40, 3, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MotionTest, RunningRightIntoAWallStopsAtTheCellsLeftEdge) {
  // Wall in column 5 of row 3: the player stops in column 4, at x = 128.
  SetCell(0, 5, 3, kCellWall);
  PlacePlayer(70, 96);
  HoldKeys({kKeyRight});
  Frames(200);
  EXPECT_EQ(gameState.playerX, 128);
  EXPECT_GE(gameState.exactX, 128.0);
  EXPECT_LT(gameState.exactX, 129.0 + 1e-9);
  EXPECT_EQ(gameState.speed, 0.0);
  EXPECT_EQ(gameState.direction, 1);
}

TEST_F(MotionTest, CoastingIntoAWallStopsDead) {
  SetCell(0, 5, 3, kCellWall);
  PlacePlayer(120, 96);
  gameState.speed = 1.0;
  gameState.direction = 1;
  HoldKeys({});
  Frames(30);
  EXPECT_EQ(gameState.playerX, 128);
  EXPECT_EQ(gameState.speed, 0.0);
}

TEST_F(MotionTest, AtTheTopEdgeUpRaisesSpeedWithoutMovingAndATurnGoesAtOnce) {
  PlacePlayer(500, 0);
  HoldKeys({kKeyUp});
  Frames(21);
  EXPECT_EQ(gameState.exactY, 0.0);
  EXPECT_EQ(gameState.playerY, 0);
  EXPECT_GE(gameState.speed, 1.0);
  HoldKeys({kKeyLeft});
  StepMotion();
  EXPECT_NEAR(gameState.exactX, 499.0, 1e-9);
  EXPECT_EQ(gameState.direction, 3);
}

TEST_F(MotionTest, CrossingTheLeftEdgeTruncatesTowardZeroAndThenStops) {
  PlacePlayer(0.5, 300);
  gameState.speed = 1.0;
  HoldKeys({kKeyLeft});
  StepMotion();
  EXPECT_NEAR(gameState.exactX, -0.5, 1e-9);
  EXPECT_EQ(gameState.playerX, 0);  // truncated toward zero, not floored
  // Coasting further into the edge sets the speed to 0.
  HoldKeys({});
  StepMotion();
  EXPECT_EQ(gameState.speed, 0.0);
  EXPECT_NEAR(gameState.exactX, -0.5, 1e-9);
}

TEST_F(MotionTest, AtMinusOneTheProbesStayInRowZero) {
  // exactY -1 gives playerY -1; the up probes name row (-2) div 32 = 0.
  SetCell(0, 10, 0, kCellWall);
  PlacePlayer(320, -1.0);
  EXPECT_EQ(gameState.playerY, -1);
  gameState.speed = 0.5;
  HoldKeys({kKeyUp});
  StepMotion();
  EXPECT_EQ(gameState.speed, 0.0);  // row 0, column 10 is the wall above
}

struct WorldEdgeCase {
  const char* name;
  uint8_t key;
  double x, y;
};

class MotionWorldEdgeTest : public MotionTest,
                            public ::testing::WithParamInterface<WorldEdgeCase> {};

// At x = 2016 the right probes name column 64 and at y = 2016 the down probes
// row 64: no such cells. They count as floor. Column 0 of the next row, which
// an unchecked index would reach, is a wall here and must not matter; row 64
// lies outside the map block altogether.
TEST_P(MotionWorldEdgeTest, ProbesBeyondTheGridCountAsFloor) {
  const WorldEdgeCase& c = GetParam();
  for (int row = 0; row < kMapRows; ++row) SetCell(0, 0, row, kCellWall);
  PlacePlayer(c.x, c.y);
  HoldKeys({c.key});
  Frames(21);
  EXPECT_EQ(gameState.exactX, c.x);
  EXPECT_EQ(gameState.exactY, c.y);
  EXPECT_GE(gameState.speed, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MotionWorldEdgeTest,
    ::testing::Values(WorldEdgeCase{"Right", kKeyRight, 2016, 1000},
                      WorldEdgeCase{"Down", kKeyDown, 1000, 2016},
                      WorldEdgeCase{"DownInTheCorner", kKeyDown, 2016, 2016},
                      WorldEdgeCase{"RightInTheCorner", kKeyRight, 2016, 2016}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MotionTest, ABlockedKeyDropsTheSpeedThatATurnWouldKeep) {
  SetCell(0, 10, 9, kCellWall);  // above the player
  PlacePlayer(320, 320);
  gameState.speed = 1.0;
  HoldKeys({kKeyRight});
  StepMotion();
  EXPECT_NEAR(gameState.speed, 1.0, 1e-9);  // a turn keeps the speed
  PlacePlayer(320, 320);
  gameState.speed = 1.0;
  HoldKeys({kKeyUp});
  StepMotion();
  EXPECT_EQ(gameState.speed, 0.0);
  EXPECT_EQ(gameState.direction, 0);
}

}  // namespace
