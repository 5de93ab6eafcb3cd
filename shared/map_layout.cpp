#include "shared/map_layout.h"

#include <cstdio>

void MapFileName(int levelIndex, char* buffer) {
  std::snprintf(buffer, 16, "map%d.map", (levelIndex + 1) % 1000);
}
