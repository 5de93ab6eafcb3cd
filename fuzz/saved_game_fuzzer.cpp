// LoadGame on any bytes, in a game set up on the sim (640 x 400, the pictures
// and three maps loaded): a file shorter than 3 bytes stops with error 100;
// one naming a level and cell of the game puts the player there at rest and
// clears F9; anything else changes nothing and leaves F9 held. After the
// first load that placed the player on a level and cell, one frame of play
// follows, which stays inside the world, and a SaveGame, which writes back
// the level and cell with no temporary file left.
#include <bitset>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/renderer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/beeper.h"
#include "game/play/game_reset.h"
#include "game/play/game_state.h"
#include "game/play/motion.h"
#include "game/play/placement.h"
#include "game/play/saved_game.h"
#include "game/play/startup.h"
#include "platform/sim/sim_machine.h"
#include "shared/config.h"

namespace {

constexpr char kName[] = "SAVEGAME.SAV";

void SetUpGame() {
  FuzzWriteGameFiles();
  SimReset();
  SimSetMaxRefreshes(0);
  ResetGameRecords();
  ReadConfigFile(kConfigFileName);
  SetVideoMode(gameConfig.modeNumber);
  if (LoadBitmap(kMarkerFileName, markerImage)) LoadColourTable(markerImage);
  AllocateBackBuffer();
  ClearBackBuffer();
  LoadTileImages();
  LoadMaps();
}

// A player in the middle of level 2, moving.
// Every input starts from the same game: the one set up at the start, with
// the player on level 2 (index 1) heading right. Level 2's start and exit
// are looked up once, since the maps never change between inputs.
void PutPlayerInPlay() {
  static const GameState placed = [] {
    GameState state = gameState;
    state.level = 1;
    PlaceStartAndExit(state.startX, state.startY, state.exitX, state.exitY, 1);
    state.exactX = 333.25;
    state.exactY = 170.5;
    state.playerX = 333;
    state.playerY = 170;
    state.speed = 0.5;
    state.direction = 1;
    return state;
  }();
  gameState = placed;
  CentreAnchor();
  for (int key = 0; key < kKeyCount; ++key) keyState[key] = 0;
  keyState[kKeyF9] = 1;
}

bool SameGame(const GameState& a, const GameState& b) {
  return a.level == b.level && a.playerX == b.playerX && a.playerY == b.playerY &&
         a.exactX == b.exactX && a.exactY == b.exactY && a.speed == b.speed &&
         a.startX == b.startX && a.startY == b.startY && a.exitX == b.exitX &&
         a.exitY == b.exitY && a.anchorX == b.anchorX && a.anchorY == b.anchorY &&
         a.direction == b.direction;
}

void CheckInsideWorld() {
  if (gameState.level >= kLevelCount) FuzzFail("level beyond the maps", gameState.level);
  if (gameState.playerX < -1 || gameState.playerX > 2016) FuzzFail("player outside the world", gameState.playerX);
  if (gameState.playerY < -1 || gameState.playerY > 2016) FuzzFail("player outside the world", gameState.playerY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  static bool ready = false;
  if (!ready) {
    SetUpGame();
    ready = true;
  }
  FuzzPutInput(kName, data, size);
  PutPlayerInPlay();
  const GameState before = gameState;

  try {
    LoadGame();
  } catch (const SimProgramEnded& end) {
    if (end.code != 100) FuzzFail("unexpected run-time error", end.code);
    if (size >= 3) FuzzFail("whole saved game stopped the program", static_cast<long>(size));
    return 0;
  }
  if (size < 3) FuzzFail("short saved game read without a stop", static_cast<long>(size));

  const bool playable = data[0] < kLevelCount && data[1] < kMapColumns && data[2] < kMapRows;
  if (playable) {
    if (gameState.level != data[0] || gameState.playerX != data[1] * kCellSize ||
        gameState.playerY != data[2] * kCellSize || gameState.speed != 0 ||
        keyState[kKeyF9] != 0) {
      FuzzFail("saved game not restored", data[0]);
    }
  } else {
    if (!SameGame(before, gameState) || keyState[kKeyF9] != 1) {
      FuzzFail("unusable saved game changed the game", data[0]);
    }
    // The game is then the same for every such file, and so would be the
    // frame and the save after it.
    return 0;
  }

  // So the frame and the save after a load depend on the level and cell
  // loaded alone: each of the 3 x 64 x 64 places is played once, as a repeat
  // would run the same code on the same game again (and costs two copies of
  // the whole frame, most of an input's time).
  static std::bitset<kLevelCount * kMapColumns * kMapRows> played;
  const size_t place = (size_t{data[0]} * kMapRows + data[2]) * kMapColumns + data[1];
  if (played.test(place)) return 0;
  played.set(place);

  keyState[kKeyF9] = 0;
  keyState[kKeyRight] = 1;
  try {
    StepBeeper();
    StepMotion();
    CheckInsideWorld();
    RenderFrame();
    SpeakerOff();
    SaveGame();
  } catch (const SimProgramEnded& end) {
    FuzzFail("a frame after the load stopped the program", end.code);
  }
  FuzzDropFile();  // the save put a new file in place
  uint8_t written[8];
  if (FuzzReadFile(kName, written, sizeof written) != 3) FuzzFail("saved game is not 3 bytes", 0);
  const uint8_t expected[3] = {gameState.level, static_cast<uint8_t>(gameState.playerX / kCellSize),
                               static_cast<uint8_t>(gameState.playerY / kCellSize)};
  if (std::memcmp(written, expected, 3) != 0) FuzzFail("saved bytes differ from the game", 0);
  if (FuzzTempFileLeft()) FuzzFail("temporary file left after the save", 0);
  return 0;
}
