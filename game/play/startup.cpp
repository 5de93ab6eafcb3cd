#include "game/play/startup.h"

#include <cstddef>
#include <cstdio>

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/disk_marker.h"
#include "game/display/palette.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/fatal_error.h"
#include "game/play/game_state.h"
#include "game/play/loading_screen.h"
#include "game/play/placement.h"
#include "machine/machine.h"
#include "shared/config.h"
#include "shared/retrace.h"

namespace {

constexpr size_t kMemoryNeeded = 190000;
constexpr char kMemoryMessage[] = "ERROR 2: TOO SMALL OF MEMORY";
constexpr char kMissingMessage[] = "ERROR 1: FILE NOT FOUND";

}  // namespace

void ReadConfig() {
  ShowDiskMarker();
  ReadConfigFile(kConfigFileName);
}

void LoadTitleImages() {
  ShowDiskMarker();
  // A missing or unusable title picture leaves its slot empty; the screens
  // simply lack it.
  for (int slot = kFirstTitleSlot; slot < kTextureSlots; ++slot) {
    char name[16];
    TextureFileName(slot, name, sizeof name);
    LoadBitmapFile(name, textures[slot]);
  }
}

void LoadTileImages() {
  SetLoadingBarColours();
  for (int slot = 0; slot < kTileSlots; ++slot) {
    char name[16];
    TextureFileName(slot, name, sizeof name);
    const BitmapResult result = LoadBitmapFile(name, textures[slot]);
    if (result == kBitmapMissing) FatalErrorForFile(kMissingMessage, name);
    if (result == kBitmapBadSize) {
      char message[64];
      std::snprintf(message, sizeof message, "ERROR 3: BAD PICTURE %s", name);
      FatalError(message);
    }
    AdvanceLoadingBar();
  }
}

void LoadMaps() {
  for (int level = 0; level < kLevelCount; ++level) {
    char name[16];
    MapFileName(level, name);
    if (!LoadMap(name, static_cast<uint8_t>(level))) FatalErrorForFile(kMissingMessage, name);
    AdvanceLoadingBar();
  }
}

void StartUp() {
  ReadConfig();
  SetVideoMode(gameConfig.modeNumber);
  loadStep = 0;
  // The disk marker brings the palette that every picture is drawn in.
  if (LoadBitmap(kMarkerFileName, markerImage)) LoadColourTable(markerImage);
  if (MachineLargestFreeBlock() < kMemoryNeeded) FatalError(kMemoryMessage);
  InstallKeyboard();
  AllocateBackBuffer();
  ClearBackBuffer();
  LoadTitleImages();
  ShowTitleScreen();
  DrawLoadingScreen();
  FreeTitleImages();
  Present();
  LoadTileImages();
  LoadMaps();
  WaitRetrace();
  FadeToBlack();
  gameState.level = 0;
  PlaceStartAndExit(gameState.startX, gameState.startY, gameState.exitX, gameState.exitY, 0);
}
