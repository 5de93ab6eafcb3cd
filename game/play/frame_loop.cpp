#include "game/play/frame_loop.h"

#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/renderer.h"
#include "game/input/keyboard.h"
#include "game/play/beeper.h"
#include "game/play/game_state.h"
#include "game/play/motion.h"
#include "game/play/placement.h"
#include "game/play/saved_game.h"
#include "game/play/shutdown.h"
#include "game/play/startup.h"
#include "machine/machine.h"
#include "shared/map_layout.h"

void (*frameObserver)() = nullptr;

int32_t ReadBiosTicks() { return MachineBiosTicks(); }

namespace {

void ObserveFrame() {
  if (frameObserver != nullptr) frameObserver();
}

bool PlayerOnExit() {
  return gameState.playerX / kCellSize == gameState.exitX / kCellSize &&
         gameState.playerY / kCellSize == gameState.exitY / kCellSize;
}

void PutPlayerOnStart() {
  gameState.playerX = gameState.startX;
  gameState.playerY = gameState.startY;
  gameState.exactX = gameState.startX;
  gameState.exactY = gameState.startY;
}

void AdvanceLevel() {
  ++gameState.level;
  gameState.speed = 0;
  // The new start goes straight into the player's position; startX, startY
  // keep the start that was placed last.
  PlaceStartAndExit(gameState.playerX, gameState.playerY, gameState.exitX, gameState.exitY,
                    gameState.level);
  gameState.exactX = gameState.playerX;
  gameState.exactY = gameState.playerY;
  CentreAnchor();
  FlashPalette(9);
  FadeToBlack();
}

[[noreturn]] void WinGame() {
  gameState.endTicks = ReadBiosTicks();
  FlashPalette(9);
  FadeToBlack();
  ClearBackBuffer();
  Present();
  ObserveFrame();
  ShutDown();
}

[[noreturn]] void QuitGame() {
  gameState.endTicks = ReadBiosTicks();
  SpeakerOff();
  ClearBackBuffer();
  Present();
  ObserveFrame();
  ShutDown();
}

void RestartFromFirstLevel() {
  gameState.level = 0;
  PlaceStartAndExit(gameState.startX, gameState.startY, gameState.exitX, gameState.exitY, 0);
  PutPlayerOnStart();
}

}  // namespace

void RunGame() {
  StartUp();
  PlayGame();
}

void PlayGame() {
  CentreAnchor();
  PutPlayerOnStart();
  gameState.frameCount = 0;
  gameState.speed = 0;
  gameState.startTicks = ReadBiosTicks();

  for (;;) {
    StepBeeper();
    StepMotion();

    if (PlayerOnExit()) {
      SpeakerOff();
      if (gameState.level < kLevelCount - 1) {
        AdvanceLevel();
      } else {
        WinGame();
      }
    }

    if (keyState[kKeyEsc] == 1) QuitGame();

    if (keyState[kKeyF3] == 1) {
      RestartFromFirstLevel();
      // This pass draws nothing and so never waits for the retrace; halting
      // until the next key byte or tick lets the release of F3 come in
      // without spinning.
      MachineWaitForInterrupt();
      ObserveFrame();
      continue;
    }

    if (keyState[kKeyF6] == 1) {
      SaveGame();
    } else if (keyState[kKeyF9] == 1) {
      LoadGame();
    }

    RenderFrame();
    SpeakerOff();
    // Wraps instead of overflowing after 2^31 frames.
    gameState.frameCount =
        static_cast<int32_t>(static_cast<uint32_t>(gameState.frameCount) + 1u);
    ObserveFrame();
  }
}
