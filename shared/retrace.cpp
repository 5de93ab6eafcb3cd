#include "shared/retrace.h"

#include "machine/machine.h"

void WaitRetrace() { MachineWaitRetrace(); }
