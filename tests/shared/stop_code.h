// The exit code a run-time error stop gave inside action, or -1 when the
// action returned. Needs SimSetEndThrows(true).
#pragma once

#include "platform/sim/sim_machine.h"

template <typename Action>
int StopCode(Action action) {
  try {
    action();
  } catch (const SimProgramEnded& ended) {
    return ended.code;
  }
  return -1;
}
