// The map layout shared by the game and the map generator: 64 x 64 cells of
// one byte, row-major, cell (column x, row y) at y * 64 + x. The map file is
// exactly this block, 4096 bytes, no header.
#pragma once

#include <cstdint>

constexpr int kMapColumns = 64;
constexpr int kMapRows = 64;
constexpr int kMapCells = kMapColumns * kMapRows;  // 4096, also the file size
constexpr int kCellSize = 32;                      // pixels per cell side
constexpr int kWorldPixels = kMapColumns * kCellSize;  // 2048
constexpr int kLevelCount = 3;

enum CellValue : uint8_t {
  kCellFloor = 0,
  kCellWall = 1,  // the only value that blocks
  kCellStart = 2,
  kCellExit = 3,
};

struct TileMap {
  uint8_t cells[kMapCells];
};

constexpr int MapIndex(int column, int row) { return row * kMapColumns + column; }

// "map1.map" for level index 0, and so on. buffer holds at least 16 bytes.
void MapFileName(int levelIndex, char* buffer);
