// The three level maps.
#pragma once

#include <cstdint>

#include "shared/map_layout.h"

extern TileMap* levelMaps[kLevelCount];

// Returns false, changing nothing, when the file cannot be opened.
bool LoadMap(const char* fileName, uint8_t levelIndex);
void LoadMaps();
void ReleaseMaps();
