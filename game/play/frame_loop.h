// The game's main routine and its frame loop: motion, the beeper, a level's
// exit, the win, Esc, F3, F6 and F9, one frame drawn per pass.
#pragma once

#include <cstdint>

// Called at the end of every pass of the frame loop, the passes cut short by
// F3 included, when set; the pass that ends the game calls it just before
// shutdown. Tools that watch the game (the trace of game-sim, the web page's
// label of its picture) set it; the game's logic never does.
extern void (*frameObserver)();

// The BIOS tick count, read when play begins and when it ends.
int32_t ReadBiosTicks();

// The main routine of the game: start-up, the frame loop, shutdown. Never
// returns.
[[noreturn]] void RunGame();

// The frame loop from the first level's start, after StartUp, to shutdown
// (the key-stream fuzz target starts here from a state saved past start-up).
[[noreturn]] void PlayGame();
