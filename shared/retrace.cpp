#include "shared/retrace.h"

#include "platform/machine.h"

void WaitRetrace() { MachineWaitRetrace(); }
