#include "game/play/game_reset.h"

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/frame_loop.h"
#include "game/play/game_state.h"
#include "game/play/loading_screen.h"
#include "shared/config.h"
#include "shared/console.h"

void ResetGameRecords() {
  ReleaseMaps();
  for (Texture& texture : textures) {
    ReleaseTexture(texture);
    texture = Texture{};
  }
  ReleaseTexture(markerImage);
  markerImage = Texture{};
  ReleaseBackBuffer();
  gameState = GameState{};
  for (auto& key : keyState) key = 0;
  gameConfig = GameConfig{};
  screen = Screen{};
  loadStep = 0;
  frameObserver = nullptr;
  // The console as the program starts: light grey on black, cursor home.
  ConsoleSetAttribute(0x07);
  ConsoleGoto(1, 1);
}
