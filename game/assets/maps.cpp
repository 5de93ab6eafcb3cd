#include "game/assets/maps.h"

#include "shared/files.h"
#include "shared/memory.h"

TileMap* levelMaps[kLevelCount] = {};

bool LoadMap(const char* fileName, uint8_t levelIndex) {
  if (levelIndex >= kLevelCount) return false;
  InFile file;
  if (!OpenForReading(file, fileName)) return false;

  TileMap*& map = levelMaps[levelIndex];
  if (map != nullptr) ReleaseBlock(map);
  map = static_cast<TileMap*>(AllocateBlock(sizeof(TileMap)));
  // Exactly the 4096 cells; anything behind them is not the map's.
  ReadBytes(file, map->cells, sizeof map->cells);
  CloseInFile(file);
  return true;
}

void ReleaseMaps() {
  for (TileMap*& map : levelMaps) {
    if (map != nullptr) ReleaseBlock(map);
    map = nullptr;
  }
}
