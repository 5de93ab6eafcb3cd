#include "game/play/frame_loop.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  MachineStart(argc, argv);
  RunGame();
}
