#include "machine/machine.h"
#include "setup/run_setup.h"

int main(int argc, char** argv) {
  MachineStart(argc, argv);
  RunSetup();
}
