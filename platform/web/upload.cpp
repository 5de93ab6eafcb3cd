// A file the player uploads through the page (a map or VESK.CFG) is checked
// by the rules the game's loaders apply when it starts, and only a file that
// passes replaces the old one, through the same atomic, case-insensitive file
// layer as every other write. A refused file changes nothing; the message is
// the one the game would stop with.
#include <emscripten.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "machine/machine.h"
#include "shared/config.h"
#include "shared/files.h"
#include "shared/map_layout.h"
#include "shared/run_time_error.h"
#include "shared/video_modes.h"

namespace {

bool IsMapName(const char* name) {
  for (int level = 0; level < kLevelCount; ++level) {
    char mapName[16];
    MapFileName(level, mapName);
    if (strcasecmp(name, mapName) == 0) return true;
  }
  return false;
}

// The words of the run-time error that reading a file too short stops with.
void ShortFile(const char* name, char* message, int messageBytes) {
  FormatRunTimeError(100, name, message, static_cast<size_t>(messageBytes));
}

bool Check(const char* name, const uint8_t* bytes, size_t size, char* message,
           int messageBytes) {
  if (IsMapName(name)) {
    // The loader reads exactly the 4096 cells; anything behind them is not
    // the map's.
    if (size < static_cast<size_t>(kMapCells)) {
      ShortFile(name, message, messageBytes);
      return false;
    }
    return true;
  }
  if (strcasecmp(name, kConfigFileName) == 0) {
    if (size < kConfigBytes) {
      ShortFile(name, message, messageBytes);
      return false;
    }
    uint8_t whole[kConfigBytes];
    std::memcpy(whole, bytes, sizeof whole);
    const uint16_t modeNumber = ConfigFromBytes(whole).modeNumber;
    if (FindVideoMode(modeNumber) == nullptr) {
      FormatUnknownModeLine(modeNumber, MachineSetupCommand(), message,
                            static_cast<size_t>(messageBytes));
      return false;
    }
    return true;
  }
  std::snprintf(message, static_cast<size_t>(messageBytes),
                "%s is not a file of the game: only map1.map, map2.map, map3.map and "
                "VESK.CFG can be uploaded.",
                name);
  return false;
}

}  // namespace

extern "C" {

// Returns 1 when the file was taken, 0 with message filled when refused.
EMSCRIPTEN_KEEPALIVE int WebUploadFile(const char* name, const uint8_t* bytes, int size,
                                       char* message, int messageBytes) {
  message[0] = '\0';
  if (size < 0 || !Check(name, bytes, static_cast<size_t>(size), message, messageBytes)) return 0;
  OutFile file;
  CreateOutFile(file, name);
  WriteBytes(file, bytes, static_cast<size_t>(size));
  CloseOutFile(file);
  return 1;
}

}  // extern "C"
