#include "setup/map_generator.h"

#include "setup/random.h"
#include "shared/files.h"

namespace {

// The kind a cell is given before the start and exit rules apply; kinds 0
// and 1, and cells outside both windows, are decided by density.
constexpr int kDecidedByDensity = -1;

// The start window lies in row 0 (cells 11 to 49), the exit window around the
// bottom left (cells 3901 to 4039). Their bounds are drawn anew for each cell.
int PickCellKind(int cell) {
  int low = static_cast<int>(Random(20));
  if (cell > low + 10) {
    int high = static_cast<int>(Random(20));
    if (cell < high + 31) return static_cast<int>(Random(3));
  }
  low = static_cast<int>(Random(70));
  if (cell > low + 3900) {
    int high = static_cast<int>(Random(70));
    if (cell < high + 3971) return static_cast<int>(Random(4));
  }
  return kDecidedByDensity;
}

}  // namespace

void GenerateMap(TileMap& map, int difficulty) {
  auto divisor = static_cast<uint32_t>(WallDivisor(difficulty));
  bool startPlaced = false;
  bool exitPlaced = false;
  for (int cell = 0; cell < kMapCells; ++cell) {
    int kind = PickCellKind(cell);
    uint8_t value;
    if (kind == kCellStart) {
      value = startPlaced ? kCellFloor : kCellStart;
      startPlaced = true;
    } else if (kind == kCellExit) {
      value = exitPlaced ? kCellFloor : kCellExit;
      exitPlaced = true;
    } else {
      value = Random(100) % divisor == 0 ? kCellWall : kCellFloor;
    }
    map.cells[cell] = value;
  }
}

void WriteMapFile(const char* name, const TileMap& map) {
  OutFile file;
  CreateOutFile(file, name);
  WriteBytes(file, map.cells, kMapCells);
  CloseOutFile(file);
}

void WriteNewMaps(int difficulty) {
  TileMap map;
  char name[16];
  for (int level = 0; level < kLevelCount; ++level) {
    MapFileName(level, name);
    GenerateMap(map, difficulty);
    WriteMapFile(name, map);
  }
}
