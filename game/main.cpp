#include "game/play/game_state.h"
#include "platform/machine.h"

int main() {
  MachineStart();
  RunGame();
}
