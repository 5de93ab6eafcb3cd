#include "game/play/frame_loop.h"
#include "machine/machine.h"
#include "shared/standard_streams.h"

int main(int argc, char** argv) {
  StartStandardStreams("echo-maze");
  MachineStart(argc, argv);
  RunGame();
}
