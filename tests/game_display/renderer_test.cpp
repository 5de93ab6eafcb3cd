#include <cstring>
#include <vector>

#include "display_fixture.h"
#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/renderer.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "shared/memory.h"

namespace {

// The floor shows its column (1 to 32), the wall its row (64 to 95), so a
// pixel tells which image it came from and where in it.
uint8_t FloorPixel(int x, int) { return static_cast<uint8_t>(1 + x); }
uint8_t WallPixel(int, int y) { return static_cast<uint8_t>(64 + y); }
constexpr uint8_t kMarkerColour = 200;  // + direction

class RendererTest : public DisplayTest {
 protected:
  void Start(uint16_t modeNumber) {
    StartGraphics(modeNumber);
    MakeTexture(textures[0], 32, 32, FloorPixel);
    MakeTexture(textures[1], 32, 32, WallPixel);
    for (int d = 0; d < 4; ++d) MakeUniformTexture(textures[2 + d], 32, 32, static_cast<uint8_t>(kMarkerColour + d));
    for (TileMap*& map : levelMaps) {
      if (map == nullptr) map = static_cast<TileMap*>(AllocateBlock(sizeof(TileMap)));
      std::memset(map->cells, kCellFloor, sizeof map->cells);
    }
  }
  void Place(int16_t px, int16_t py, int16_t ax, int16_t ay) {
    gameState.playerX = px;
    gameState.playerY = py;
    gameState.anchorX = ax;
    gameState.anchorY = ay;
  }
  void Centre() {
    gameState.anchorX = static_cast<int16_t>(screen.width / 2 - 16);
    gameState.anchorY = static_cast<int16_t>(screen.height / 2 - 16);
  }
  static void SetCell(int column, int row, uint8_t value, int level = 0) {
    levelMaps[level]->cells[MapIndex(column, row)] = value;
  }
  uint8_t At(int x, int y) const { return backBuffer[y * screen.width + x]; }
};

TEST_F(RendererTest, PlayerAtTheWorldOriginIsDrawnAtTheScreenOrigin) {
  Start(0x101);
  Place(0, 0, 0, 0);
  Centre();
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 0);
  EXPECT_EQ(gameState.anchorY, 0);
  EXPECT_EQ(At(0, 0), kMarkerColour);
  EXPECT_EQ(At(31, 31), kMarkerColour);
  EXPECT_EQ(At(32, 0), FloorPixel(0, 0));
  EXPECT_EQ(At(40, 35), FloorPixel(8, 0));  // the camera is (0, 0)
}

TEST_F(RendererTest, MiddleOfTheWorldScrollsTheGridUnderACentredMarker) {
  Start(0x101);
  Place(1000, 1000, 0, 0);
  Centre();
  SetCell(21, 24, kCellWall);  // the grid origin cell
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 304);
  EXPECT_EQ(gameState.anchorY, 224);
  // Camera (696, 776): cell (21, 24) drawn at (-24, -8).
  EXPECT_EQ(At(0, 0), WallPixel(24, 8));
  EXPECT_EQ(At(7, 23), WallPixel(31, 31));
  EXPECT_EQ(At(8, 0), FloorPixel(0, 0));    // cell (22, 24)
  EXPECT_EQ(At(0, 24), FloorPixel(24, 0));  // cell (21, 25)
  EXPECT_EQ(At(304, 224), kMarkerColour);
  EXPECT_EQ(At(335, 255), kMarkerColour);
  EXPECT_EQ(At(303, 224), FloorPixel((303 + 696) % 32, 0));
}

TEST_F(RendererTest, RightEdgeStopsTheViewAtTheWorldsLastColumn) {
  Start(0x101);
  Place(2016, 1000, 0, 0);
  Centre();
  for (int row = 0; row < 64; ++row) SetCell(63, row, kCellWall);
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 608);
  EXPECT_EQ(gameState.anchorY, 224);
  // Camera x 1408: screen column 639 is world x 2047.
  EXPECT_EQ(At(639, 0), WallPixel(31, 8));
  EXPECT_EQ(At(607, 0), FloorPixel(31, 0));
  EXPECT_EQ(At(608, 224), kMarkerColour);
  EXPECT_EQ(At(639, 255), kMarkerColour);
}

TEST_F(RendererTest, BottomEdgeIn800x600EndsWithTheWorldsLastRow) {
  Start(0x103);
  Place(1000, 1800, 0, 0);
  Centre();
  for (int column = 0; column < 64; ++column) SetCell(column, 63, kCellWall);
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 384);
  EXPECT_EQ(gameState.anchorY, 352);
  // Camera y 1448, r0 45, oy -8: row 63 covers lines 568 to 599.
  EXPECT_EQ(At(0, 567), FloorPixel(8, 0));
  EXPECT_EQ(At(0, 568), WallPixel(0, 0));
  EXPECT_EQ(At(0, 599), WallPixel(0, 31));
  EXPECT_EQ(At(799, 599), WallPixel(0, 31));
}

TEST_F(RendererTest, TheAnchorKeepsItsValueInTheMiddleBand) {
  Start(0x101);
  Place(303, 1000, 0, 0);
  Centre();
  RenderFrame();  // still in the left edge zone
  EXPECT_EQ(gameState.anchorX, 303);
  gameState.playerX = 304;
  RenderFrame();  // now in the middle band: one pixel left of the centre
  EXPECT_EQ(gameState.anchorX, 303);
  EXPECT_EQ(gameState.anchorY, 224);
  EXPECT_EQ(At(303, 224), kMarkerColour);
  EXPECT_EQ(At(302, 224), FloorPixel(303 % 32, 0));  // camera x 1
}

TEST_F(RendererTest, CellsOutsideTheMapAreDrawnAsWall) {
  Start(0x101);
  // Camera (-1, -1): a strip of cells above and left of the map.
  Place(400, 400, 401, 401);
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 401);
  EXPECT_EQ(At(0, 0), WallPixel(31, 31));
  EXPECT_EQ(At(1, 0), WallPixel(0, 31));
  EXPECT_EQ(At(0, 5), WallPixel(31, 4));
  EXPECT_EQ(At(1, 1), FloorPixel(0, 0));
}

TEST_F(RendererTest, CellsBeyondTheFarEdgesAreDrawnAsWall) {
  Start(0x101);
  // A player who crossed the middle band with the anchor one pixel off the
  // centre: camera (1409, 1569), so the last screen column and line lie one
  // pixel beyond the world.
  Place(1712, 1792, 303, 223);
  RenderFrame();
  EXPECT_EQ(gameState.anchorX, 303);
  EXPECT_EQ(gameState.anchorY, 223);
  EXPECT_EQ(At(638, 0), FloorPixel(31, 0));
  EXPECT_EQ(At(639, 0), WallPixel(0, 1569 % 32));
  EXPECT_EQ(At(0, 478), FloorPixel(1, 31));
  EXPECT_EQ(At(0, 479), WallPixel(1, 0));
  EXPECT_EQ(At(639, 479), WallPixel(0, 0));
}

TEST_F(RendererTest, EveryPixelShowsItsWorldPixelAtAnyCameraAndMode) {
  // Cameras on and off the cell grid, at the world's edges and a pixel past
  // them, in the smallest and the largest mode; walls on the map's border and
  // inside, so part-cells at each screen edge come from both images.
  struct Case {
    uint16_t mode;
    int16_t px, py, ax, ay;
  };
  const Case cases[] = {
      {0x100, 0, 0, 0, 0},          {0x100, 1000, 1000, 304, 184},
      {0x100, 1001, 1031, 304, 184}, {0x100, 400, 400, 401, 401},
      {0x101, 1712, 1792, 303, 223}, {0x101, 2016, 2016, 608, 448},
      {0x107, 1017, 990, 624, 496},  {0x107, 700, 700, 701, 733},
  };
  for (const Case& c : cases) {
    Start(c.mode);
    for (int i = 0; i < kMapColumns; ++i) {
      SetCell(i, 0, kCellWall);
      SetCell(0, i, kCellWall);
      SetCell(i, kMapRows - 1, kCellWall);
      SetCell(kMapColumns - 1, i, kCellWall);
      SetCell(i, (i * 7) % kMapRows, kCellWall);
    }
    Place(c.px, c.py, c.ax, c.ay);
    RenderFrame();
    const int cx = gameState.playerX - gameState.anchorX;
    const int cy = gameState.playerY - gameState.anchorY;
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const int wx = cx + x;
        const int wy = cy + y;
        const bool onMarker = x >= gameState.anchorX && x < gameState.anchorX + 32 &&
                              y >= gameState.anchorY && y < gameState.anchorY + 32;
        const int column = wx >= 0 ? wx / 32 : -1;
        const int row = wy >= 0 ? wy / 32 : -1;
        const bool wall = column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows ||
                          levelMaps[0]->cells[MapIndex(column, row)] == kCellWall;
        const int tx = (wx % 32 + 32) % 32;
        const int ty = (wy % 32 + 32) % 32;
        const uint8_t tile = wall ? WallPixel(tx, ty) : FloorPixel(tx, ty);
        const uint8_t expected = onMarker ? kMarkerColour : tile;
        if (At(x, y) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "mode " << c.mode << " player " << c.px << "," << c.py;
  }
}

TEST_F(RendererTest, ImagesOtherThanOneCellAreDrawnCellByCellInOrder) {
  // A wall wider and taller than a cell reaches into the next cells, which
  // are drawn over it; a floor smaller than a cell leaves the rest as it was.
  Start(0x101);
  MakeTexture(textures[1], 40, 36, WallPixel);
  MakeTexture(textures[0], 20, 24, FloorPixel);
  std::memset(backBuffer, 7, static_cast<size_t>(screen.frameBytes));
  Place(1000, 1000, 0, 0);
  Centre();
  SetCell(22, 24, kCellWall);  // drawn at (8, -8)
  SetCell(23, 24, kCellWall);  // drawn at (40, -8)
  RenderFrame();
  EXPECT_EQ(At(8, 0), WallPixel(0, 8));
  EXPECT_EQ(At(39, 27), WallPixel(31, 35));
  EXPECT_EQ(At(40, 0), WallPixel(0, 8));     // the next wall over the first
  EXPECT_EQ(At(75, 23), WallPixel(35, 31));  // below floor cell (24, 24), which is 24 high
  EXPECT_EQ(At(76, 8), FloorPixel(4, 16));   // that floor, drawn after the wall
  EXPECT_EQ(At(9, 24), FloorPixel(1, 0));    // cell (22, 25) over the wall's lower part
  EXPECT_EQ(At(30, 24), WallPixel(22, 32));  // beside that 20-wide floor the wall shows
  EXPECT_EQ(At(0, 0), 7);                    // cell (21, 24) at (-24, -8) ends left of the screen
}

TEST_F(RendererTest, OnlyWallCellsLookDifferentFromFloor) {
  Start(0x101);
  Place(1000, 1000, 0, 0);
  Centre();
  RenderFrame();
  std::vector<uint8_t> plain(backBuffer, backBuffer + screen.frameBytes);
  const uint8_t others[] = {kCellStart, kCellExit, 4, 7, 255};
  int column = 22;
  for (uint8_t value : others) SetCell(column++, 26, value);
  RenderFrame();
  EXPECT_EQ(0, std::memcmp(plain.data(), backBuffer, plain.size()));
  SetCell(22, 26, kCellWall);
  RenderFrame();
  EXPECT_NE(0, std::memcmp(plain.data(), backBuffer, plain.size()));
}

TEST_F(RendererTest, MarkerFollowsTheDirectionAndTheLevel) {
  Start(0x100);
  Place(1000, 1000, 0, 0);
  Centre();
  SetCell(21, 25, kCellWall, 0);  // a wall on another level does not show
  gameState.direction = 3;
  gameState.level = 2;
  RenderFrame();
  EXPECT_EQ(At(gameState.anchorX, gameState.anchorY), kMarkerColour + 3);
  EXPECT_EQ(gameState.anchorY, 184);
  // 640 x 400, camera (696, 816): cell (21, 25) at (-24, -16).
  EXPECT_EQ(At(0, 0), FloorPixel(24, 0));
  SetCell(21, 25, kCellWall, 2);
  RenderFrame();
  EXPECT_EQ(At(0, 0), WallPixel(24, 16));
}

TEST_F(RendererTest, OneRetraceThenTheFrameIsShown) {
  Start(0x101);
  Place(1000, 1000, 0, 0);
  Centre();
  uint64_t before = SimRetraceCount();
  RenderFrame();
  EXPECT_EQ(SimRetraceCount() - before, 1u);
  EXPECT_EQ(0, std::memcmp(SimFrameBuffer(), backBuffer, static_cast<size_t>(screen.frameBytes)));
}

}  // namespace
