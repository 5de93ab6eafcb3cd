#include "game/display/renderer.h"

#include <cstring>

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "shared/map_layout.h"
#include "shared/retrace.h"

namespace {

// Largest integer not above value / kCellSize.
int32_t FloorDivCell(int32_t value) {
  int32_t quotient = value / kCellSize;
  if (value % kCellSize != 0 && value < 0) --quotient;
  return quotient;
}

// The image slot for a cell. The view can reach a pixel past the world's edge
// (the anchor is left where the edge zone put it), so a cell outside the map
// is drawn as wall, without reading the map.
int CellSlot(const TileMap* map, int32_t column, int32_t row) {
  if (map == nullptr) return kWallSlot;
  if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return kWallSlot;
  return map->cells[MapIndex(column, row)] == kCellWall ? kWallSlot : kFloorSlot;
}

// Keeps the view from showing anything beyond the world near its edges; in
// the middle band the anchor stays where it is.
void UpdateAnchor(int32_t px, int32_t py, int32_t W, int32_t H) {
  if (px < W / 2 - 16) gameState.anchorX = static_cast<int16_t>(px);
  if (py < H / 2 - 16) gameState.anchorY = static_cast<int16_t>(py);
  if (px > kWorldPixels - W / 2 - 16) gameState.anchorX = static_cast<int16_t>(px - kWorldPixels + W);
  if (py > kWorldPixels - H / 2 - 16) gameState.anchorY = static_cast<int16_t>(py - kWorldPixels + H);
}

// The widest mode's cells across the screen, a part-cell at each side included.
constexpr int32_t kMaxViewColumns = 1280 / kCellSize + 2;

bool FillsOneCell(const Texture& tile) {
  return tile.pixels != nullptr && TextureWidth(tile) == kCellSize &&
         TextureHeight(tile) == kCellSize;
}

// With the floor and wall images each exactly one cell, the grid covers every
// pixel of the screen once, no image overlapping another, so the order the
// cells are drawn in does not matter.
bool LineDrawingFits() {
  return backBuffer != nullptr && screen.width > 0 && screen.height > 0 &&
         screen.width / kCellSize + 2 <= kMaxViewColumns && FillsOneCell(textures[kFloorSlot]) &&
         FillsOneCell(textures[kWallSlot]);
}

// Any images: cell by cell, row by row, a later cell drawn over an earlier one
// where a large image reaches into its neighbours.
void DrawGridByCells(const TileMap* map, int32_t c0, int32_t r0, int32_t ox, int32_t oy) {
  const int32_t W = screen.width;
  const int32_t H = screen.height;
  const int32_t rows = H / kCellSize + 2;
  const int32_t columns = W / kCellSize + 2;
  for (int32_t k = 0; k < rows; ++k) {
    const int32_t y = oy + kCellSize * k;
    if (y > H - 1) break;  // this row and the rest lie below the screen
    for (int32_t j = 0; j < columns; ++j) {
      const int32_t x = ox + kCellSize * j;
      if (x > W - 1) break;  // beyond the right edge: not looked up
      DrawImage(x, y, textures[CellSlot(map, c0 + j, r0 + k)]);
    }
  }
}

// One-cell images: the grid drawn screen line by screen line, each pixel
// getting what DrawGridByCells would leave there, the frame written in the
// order it lies in memory. (ox, oy) is the top-left
// corner of cell (c0, r0) on the screen, at most one cell up and left of it.
void DrawGridByLines(const TileMap* map, int32_t c0, int32_t r0, int32_t ox, int32_t oy) {
  const int32_t W = screen.width;
  const int32_t H = screen.height;
  const int32_t columns = (W - 1 - ox) / kCellSize + 1;  // the cells that reach the screen
  const uint8_t* rowImages[kMaxViewColumns];
  int32_t imagesRow = -1;
  uint8_t* target = backBuffer;
  for (int32_t line = 0; line < H; ++line, target += W) {
    const int32_t row = (line - oy) / kCellSize;
    const int32_t tileLine = (line - oy) % kCellSize;
    if (row != imagesRow) {
      for (int32_t j = 0; j < columns; ++j) {
        rowImages[j] = textures[CellSlot(map, c0 + j, r0 + row)].pixels;
      }
      imagesRow = row;
    }
    // A part-cell at the left edge, whole cells, and what shows of the last.
    const int32_t lineOffset = tileLine * kCellSize;
    int32_t j = 0;
    if (ox < 0) {
      const int32_t shown = ox + kCellSize < W ? ox + kCellSize : W;
      std::memcpy(target, rowImages[0] + lineOffset - ox, static_cast<size_t>(shown));
      j = 1;
    }
    for (; ox + kCellSize * (j + 1) <= W; ++j) {
      std::memcpy(target + ox + kCellSize * j, rowImages[j] + lineOffset, kCellSize);
    }
    if (j < columns) {
      const int32_t x = ox + kCellSize * j;
      std::memcpy(target + x, rowImages[j] + lineOffset, static_cast<size_t>(W - x));
    }
  }
}

}  // namespace

void RenderFrame() {
  const int32_t W = screen.width;
  const int32_t H = screen.height;
  const int32_t px = gameState.playerX;
  const int32_t py = gameState.playerY;
  UpdateAnchor(px, py, W, H);

  // The world pixel at the screen's top-left corner, and the cell under it.
  const int32_t cx = px - gameState.anchorX;
  const int32_t cy = py - gameState.anchorY;
  const int32_t c0 = FloorDivCell(cx);
  const int32_t r0 = FloorDivCell(cy);
  const int32_t ox = kCellSize * c0 - cx;
  const int32_t oy = kCellSize * r0 - cy;

  const TileMap* map = gameState.level < kLevelCount ? levelMaps[gameState.level] : nullptr;
  if (LineDrawingFits()) {
    DrawGridByLines(map, c0, r0, ox, oy);
  } else {
    DrawGridByCells(map, c0, r0, ox, oy);
  }

  DrawImage(gameState.anchorX, gameState.anchorY, textures[kMarkerSlot + (gameState.direction & 3)]);
  WaitRetrace();
  Present();
}
