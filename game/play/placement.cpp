#include "game/play/placement.h"

#include "game/assets/maps.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "shared/map_layout.h"

void PlaceStartAndExit(int16_t& startX, int16_t& startY, int16_t& exitX, int16_t& exitY,
                       uint8_t level) {
  const TileMap& map = *levelMaps[level];
  // The whole map, no early stop: the last start and the last exit win.
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const uint8_t cell = map.cells[MapIndex(column, row)];
      if (cell == kCellStart) {
        startX = static_cast<int16_t>(column * kCellSize);
        startY = static_cast<int16_t>(row * kCellSize);
      } else if (cell == kCellExit) {
        exitX = static_cast<int16_t>(column * kCellSize);
        exitY = static_cast<int16_t>(row * kCellSize);
      }
    }
  }
}

void CentreAnchor() {
  gameState.anchorX = static_cast<int16_t>(screen.width / 2 - 16);
  gameState.anchorY = static_cast<int16_t>(screen.height / 2 - 16);
}
