// The real game on the desktop machine with a virtual gamepad that a test
// drives: SDL's virtual joystick, plugged in and worked by lines on standard
// input, as a player's hands would.
//
//   attach                       plug a pad in
//   button NAME 1|0              press or release a button (SDL's names: a,
//                                b, start, back, dpup, leftshoulder, ...)
//   axis NAME VALUE              move an axis (leftx, lefty, ...) to VALUE
//   detach                       unplug the pad
//
// The game's own options follow on the command line.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "game/play/frame_loop.h"
#include "machine/machine.h"
#include "tests/game_desktop/virtual_pad.h"

namespace {

void DrivePad() {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_Delay(10);
  SDL_Joystick* joystick = nullptr;
  int device = -1;
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    char name[64] = "";
    int value = 0;
    if (std::strncmp(line, "attach", 6) == 0) {
      device = AttachVirtualPad();
      joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
      std::fprintf(stderr, "pad: %s\n", joystick != nullptr ? "attached" : SDL_GetError());
    } else if (std::strncmp(line, "detach", 6) == 0 && joystick != nullptr) {
      SDL_JoystickClose(joystick);
      SDL_JoystickDetachVirtual(device);
      joystick = nullptr;
    } else if (std::sscanf(line, "button %63s %d", name, &value) == 2 && joystick != nullptr) {
      SDL_JoystickSetVirtualButton(joystick, SDL_GameControllerGetButtonFromString(name),
                                   static_cast<Uint8>(value));
    } else if (std::sscanf(line, "axis %63s %d", name, &value) == 2 && joystick != nullptr) {
      SDL_JoystickSetVirtualAxis(joystick, SDL_GameControllerGetAxisFromString(name),
                                 static_cast<Sint16>(value));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::thread(DrivePad).detach();
  MachineStart(argc, argv);
  RunGame();
}
