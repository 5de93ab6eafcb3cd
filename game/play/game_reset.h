// The game's program-wide records back to how the program starts: nothing
// loaded, nothing allocated, every record zero. For the tests and the fuzz
// targets, which run the game many times in one process.
#pragma once

void ResetGameRecords();
