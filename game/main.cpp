#include "game/play/frame_loop.h"
#include "platform/machine.h"

int main() {
  MachineStart();
  RunGame();
}
