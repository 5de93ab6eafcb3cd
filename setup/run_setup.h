// The setup program's main routine.
#pragma once

// Start, the static screen and the menu loop. Never returns: the program
// ends from one of the two exits, or on an input/output error.
[[noreturn]] void RunSetup();

// The two exits: restores the plain grey-on-black screen and ends with exit
// code 0; with save, writes the configuration first.
[[noreturn]] void LeaveSetup(bool save);
[[noreturn]] void QuitWithoutSaving();
[[noreturn]] void SaveAndQuit();
