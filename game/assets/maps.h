// The three level maps.
#pragma once

#include <cstdint>

#include "shared/map_layout.h"

extern TileMap* levelMaps[kLevelCount];

// Loads a map file into levelMaps[levelIndex]. Returns false, changing
// nothing, when the file cannot be opened; a file shorter than 4096 bytes
// stops the program with error 100.
bool LoadMap(const char* fileName, uint8_t levelIndex);
void ReleaseMaps();
