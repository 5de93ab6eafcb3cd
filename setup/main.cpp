#include "platform/machine.h"
#include "setup/run_setup.h"

int main() {
  MachineStart();
  RunSetup();
}
