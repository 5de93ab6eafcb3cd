// The end of the game: everything released, back to text mode, the
// statistics, exit code 0.
#pragma once

[[noreturn]] void ShutDown();
