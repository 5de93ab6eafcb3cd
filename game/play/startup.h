// Start-up, shutdown, the fatal-error screen and the loading bar.
#pragma once

#include <cstdint>

extern uint8_t loadStep;  // loading-bar blocks drawn so far, 0 to 9

void ReadConfig();  // the game's reader: disk marker, then VESK.CFG
void StartUp();
[[noreturn]] void ShutDown();
[[noreturn]] void FatalError(const char* message);
// The same, with a second row that names the file start-up could not open.
[[noreturn]] void FatalErrorForFile(const char* message, const char* fileName);
void AdvanceLoadingBar();
