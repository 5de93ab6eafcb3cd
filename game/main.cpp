#include "game/play/frame_loop.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  MachineStart(argc, argv);
  RunGame();
}
