// default-maps: writes map1.map to map3.map for a first game into a
// directory, with the generator setup uses, from a fixed seed.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/machine.h"
#include "setup/map_generator.h"
#include "setup/random.h"

namespace {

// "Łatwy": few enough walls for a first game.
constexpr int kDefaultMapDifficulty = 1;
// A seed whose three maps each have a start and an exit joined by open cells
// (the default-map test walks them).
constexpr uint64_t kDefaultMapSeed = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(argc == 2 ? stdout : stderr,
                 "Usage: default-maps DIR\n"
                 "Writes map1.map, map2.map and map3.map (difficulty \"Latwy\", seed %llu) "
                 "into DIR.\n",
                 static_cast<unsigned long long>(kDefaultMapSeed));
    return argc == 2 ? 0 : 64;
  }
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "default-maps: cannot enter %s: %s\n", argv[1], std::strerror(errno));
    return 64;
  }
  MachineStart(0, nullptr);
  SeedRandom(kDefaultMapSeed);
  WriteNewMaps(kDefaultMapDifficulty);
  return 0;
}
