#include "game/play/shutdown.h"

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/beeper.h"
#include "game/play/game_state.h"
#include "game/play/statistics.h"
#include "machine/machine.h"
#include "shared/console.h"

void ShutDown() {
  SpeakerOff();
  ReleaseMaps();
  for (int slot = 0; slot < kTileSlots; ++slot) ReleaseTexture(textures[slot]);
  ReleaseBackBuffer();
  ReleaseTexture(markerImage);
  RestoreKeyboard();
  RestoreTextMode();
  ConsoleSetForeground(7);
  PrintStatistics(gameState.frameCount, gameState.startTicks, gameState.endTicks);
  MachineEndProgram(0);
}
