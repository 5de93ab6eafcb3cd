// art-gen: paints the game's ten pictures and writes them as tex1.bmp to
// tex10.bmp into the given directory, all in one shared palette; with
// --icons, the game's icons instead.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tools/art-gen/bmp_file.h"
#include "tools/art-gen/icon.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"

// Exits with 2 for a bad command line, 1 for an unusable directory or a failed write, and 0 on
// success.
int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  // The first test ensures argv[1] exists before the second reads it. The second catches options,
  // so a lone "--icons" prints the usage instead of being taken for a directory.
  if ((argc != 2 && !icons) || (!icons && std::string(argv[1]).rfind("--", 0) == 0)) {
    std::fprintf(stderr,
                 "usage: art-gen DIRECTORY\n"
                 "       art-gen --icons DIRECTORY\n"
                 "Writes the game's pictures tex1.bmp to tex10.bmp into DIRECTORY, or its\n"
                 "icons echo-maze-16.png to echo-maze-256.png and window_icon.inc.\n");
    return 2;
  }
  // The directory is the last argument in both forms.
  const std::string directory = argv[argc - 1];
  struct stat info;
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "art-gen: %s is not a directory\n", directory.c_str());
    return 1;
  }
  const Picture up = PaintMarkerUp();
  if (icons) {
    std::string error;
    if (!WriteIcons(directory, up, BuildPalette(), error)) {
      std::fprintf(stderr, "art-gen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  // Each facing is turned from the one before, so the order up, right, down, left depends on this
  // chain.
  const Picture right = RotateClockwise(up);
  const Picture down = RotateClockwise(right);
  const Picture left = RotateClockwise(down);
  // Position decides the file name: index i becomes tex(i + 1), so up at index 2 is tex3.bmp.
  // Reordering the list renames the pictures.
  const Picture pictures[10] = {PaintFloorTile(), PaintWallTile(), up, right, down, left,
                                PaintTitle(),     PaintLoadingPanel(), PaintPrompt(), PaintDiskIcon()};
  const Palette palette = BuildPalette();
  for (int i = 0; i < 10; ++i) {
    const std::string path = directory + "/tex" + std::to_string(i + 1) + ".bmp";
    std::string error;
    // The first failure ends the run, with the earlier files already replaced.
    if (!WriteBitmap(path, pictures[i], palette, error)) {
      std::fprintf(stderr, "art-gen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
