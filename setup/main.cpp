#include "machine/machine.h"
#include "shared/standard_streams.h"
#include "setup/run_setup.h"

int main(int argc, char** argv) {
  StartStandardStreams("echo-maze-setup");
  MachineStart(argc, argv);
  RunSetup();
}
