#include "game/play/saved_game.h"

#include <cstdint>

#include "game/display/disk_marker.h"
#include "game/input/keyboard.h"
#include "game/play/game_state.h"
#include "game/play/placement.h"
#include "shared/files.h"
#include "shared/map_layout.h"

namespace {

constexpr char kSavedGameName[] = "SAVEGAME.SAV";

// A saved game names one of the three levels and a cell of the 64 x 64 grid;
// anything else was not written by the game.
bool IsPlayable(uint8_t level, uint8_t column, uint8_t row) {
  return level < kLevelCount && column < kMapColumns && row < kMapRows;
}

}  // namespace

void SaveGame() {
  ShowDiskMarker();
  OutFile file;
  CreateOutFile(file, kSavedGameName);
  WriteByte(file, gameState.level);
  WriteByte(file, static_cast<uint8_t>(gameState.playerX / kCellSize));
  WriteByte(file, static_cast<uint8_t>(gameState.playerY / kCellSize));
  CloseOutFile(file);
  keyState[kKeyF6] = 0;
}

void LoadGame() {
  ShowDiskMarker();
  InFile file;
  if (!OpenForReading(file, kSavedGameName)) return;
  // A file shorter than three bytes stops the program at the first missing
  // byte.
  const uint8_t level = ReadByte(file);
  const uint8_t column = ReadByte(file);
  const uint8_t row = ReadByte(file);
  if (!IsPlayable(level, column, row)) {
    // Treated as no saved game at all: nothing changes and F9 stays held.
    CloseInFile(file);
    return;
  }

  gameState.level = level;
  PlaceStartAndExit(gameState.startX, gameState.startY, gameState.exitX, gameState.exitY,
                    gameState.level);
  gameState.exactX = column * kCellSize;
  gameState.exactY = row * kCellSize;
  gameState.playerX = static_cast<int16_t>(column * kCellSize);
  gameState.playerY = static_cast<int16_t>(row * kCellSize);
  gameState.speed = 0;
  CentreAnchor();
  CloseInFile(file);
  keyState[kKeyF9] = 0;
}
