#include "tests/setup/map_check.h"

#include <cstring>

#include "tests/setup/setup_fixture.h"

namespace {

bool InStartWindow(int cell) { return cell >= 11 && cell <= 49; }
bool InExitWindow(int cell) { return cell >= 3901 && cell <= 4039; }

}  // namespace

bool ReadMap(const std::string& name, TileMap& map) {
  std::string bytes = ReadFileBytes(name);
  if (bytes.size() < sizeof map.cells) return false;
  std::memcpy(map.cells, bytes.data(), sizeof map.cells);
  return true;
}

std::string GeneratedMapFault(const TileMap& map) {
  int starts = 0;
  int exits = 0;
  for (int cell = 0; cell < kMapCells; ++cell) {
    int value = map.cells[cell];
    std::string where = " at cell " + std::to_string(cell);
    if (value > 3) return "value " + std::to_string(value) + where;
    if (value == 2 && !InStartWindow(cell) && !InExitWindow(cell)) return "start" + where;
    if (value == 3 && !InExitWindow(cell)) return "exit" + where;
    if (value == 2) ++starts;
    if (value == 3) ++exits;
  }
  if (starts > 1) return std::to_string(starts) + " starts";
  if (exits > 1) return std::to_string(exits) + " exits";
  return "";
}

int WallsOutsideWindows(const TileMap& map) {
  int walls = 0;
  for (int cell = 0; cell < kMapCells; ++cell) {
    if (!InStartWindow(cell) && !InExitWindow(cell) && map.cells[cell] == 1) ++walls;
  }
  return walls;
}

int CellsOutsideWindows() { return kMapCells - 39 - 139; }
