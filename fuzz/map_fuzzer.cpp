// LoadMap on any bytes: a file of at least 4096 bytes loads as its first 4096
// bytes, any value in any cell; a shorter one stops with error 100; a level
// index beyond the three levels loads nothing.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/assets/maps.h"
#include "platform/sim/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  // The name in another letter case, as from a DOS disk.
  FuzzPutInput("MAP2.MAP", data, size);
  const auto level = static_cast<uint8_t>(size % (kLevelCount + 1));
  try {
    const bool loaded = LoadMap("map2.map", level);
    if (level >= kLevelCount) {
      if (loaded) FuzzFail("map loaded into a level that does not exist", level);
    } else {
      if (!loaded) FuzzFail("existing map not loaded", level);
      if (size < sizeof(TileMap)) FuzzFail("short map loaded without a stop", static_cast<long>(size));
      if (std::memcmp(levelMaps[level]->cells, data, sizeof(TileMap)) != 0) {
        FuzzFail("map differs from the file", level);
      }
    }
  } catch (const SimProgramEnded& end) {
    if (end.code != 100) FuzzFail("unexpected run-time error", end.code);
    if (size >= sizeof(TileMap)) FuzzFail("whole map stopped the program", static_cast<long>(size));
  }
  ReleaseMaps();
  return 0;
}
