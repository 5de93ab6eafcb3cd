// The game's keyboard byte stream: any bytes, at any pace, into the installed
// KeyboardHandler while the real frame loop runs on the sim over a small map
// set (see FuzzWriteGameFiles) at 640 x 400. Every frame keeps the player
// inside the world and the level within the maps; the run ends through Esc or
// the last exit with exit code 0, never through an error stop, a hang or a
// sanitizer report.
//
// The real start-up (title, loading, fade) runs once; the machine and the
// game's records are saved right after it, and every input starts play from
// exactly that state.
//
// Input: pairs of bytes (pace, key). The low four bits of pace are the
// refreshes since the previous byte (for the first pair, since play began).
// With bit 7 of pace set, key is sent as it is; otherwise it picks one of the
// bytes of the game's keys (make and break codes of the arrows, F3, F6, F9,
// the E0h prefix, a letter). Esc is sent after the last pair.
#include <unistd.h>

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "game/input/keyboard.h"
#include "game/play/frame_loop.h"
#include "game/play/game_reset.h"
#include "game/play/game_state.h"
#include "game/play/startup.h"
#include "platform/sim/sim_machine.h"
#include "shared/map_layout.h"

namespace {

constexpr uint64_t kPressAnyKey = 112;  // the title waits from refresh 111 on
constexpr size_t kMaxPairs = 256;

constexpr uint8_t kGameBytes[] = {
    0x48, 0xC8, 0x4B, 0xCB, 0x4D, 0xCD, 0x50, 0xD0,  // arrows, make and break
    0x3D, 0xBD, 0x40, 0xC0, 0x43, 0xC3,              // F3, F6, F9
    0xE0, 0xE0, 0x1E, 0x9E,                          // grey prefix, A
};

void CheckFrame() {
  if (gameState.level >= kLevelCount) FuzzFail("level beyond the maps", gameState.level);
  if (gameState.playerX < -1 || gameState.playerX > 2016) FuzzFail("player outside the world", gameState.playerX);
  if (gameState.playerY < -1 || gameState.playerY > 2016) FuzzFail("player outside the world", gameState.playerY);
  // Slowing down takes 0.05 off while the speed is above 0, so rounding may
  // leave it a hair below 0 for one frame (a move of far less than a pixel
  // backwards); the next frame sets it to 0.
  if (gameState.speed <= -0.05 || gameState.speed > 1.05) FuzzFail("speed out of range", 0);
  if (gameState.direction > 3) FuzzFail("direction out of range", gameState.direction);
}

struct PlayStart {
  SimSnapshot* machine;
  FuzzGameSnapshot* game;
};

// The real start-up, once: a key for the title, then the loading screen, the
// maps and the fade, up to the first frame of play.
PlayStart StartUpOnce() {
  FuzzWriteGameFiles();
  SimReset();
  ResetGameRecords();
  SimQueueKeyByte(kPressAnyKey, 0x39);
  SimQueueKeyByte(kPressAnyKey + 1, 0xB9);
  try {
    StartUp();
  } catch (const SimProgramEnded& end) {
    FuzzFail("start-up stopped the program", end.code);
  }
  return PlayStart{SimSaveSnapshot(), FuzzSaveGame()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  static const PlayStart start = StartUpOnce();
  // A save of the previous input must not be there to load.
  unlink("SAVEGAME.SAV");
  SimRestoreSnapshot(*start.machine);
  FuzzRestoreGame(*start.game);
  frameObserver = CheckFrame;

  uint64_t at = SimRetraceCount();
  const size_t pairs = size / 2 < kMaxPairs ? size / 2 : kMaxPairs;
  for (size_t i = 0; i < pairs; ++i) {
    const uint8_t pace = data[2 * i];
    const uint8_t key = data[2 * i + 1];
    at += pace & 0x0F;
    SimQueueKeyByte(at, (pace & 0x80) ? key : kGameBytes[key % sizeof kGameBytes]);
  }
  SimQueueKeyByte(at + 2, 0x01);
  // Far more than the game can take to reach the Esc, fades included.
  SimSetMaxRefreshes(at + 2000);

  try {
    PlayGame();
  } catch (const SimProgramEnded& end) {
    if (end.code != 0) FuzzFail("the game did not end cleanly", end.code);
  }
  return 0;
}
