// Reading and checking map files in tests.
#pragma once

#include <string>

#include "shared/map_layout.h"

// The first 4096 bytes of a file as a map; false when the file is shorter.
bool ReadMap(const std::string& name, TileMap& map);

// A description of the first break of the rules that generated maps keep
// (values 0 to 3, at most one start and one exit, each in its window), or
// empty when there is none.
std::string GeneratedMapFault(const TileMap& map);

// The share of walls among the cells outside the start and exit windows.
int WallsOutsideWindows(const TileMap& map);
int CellsOutsideWindows();
