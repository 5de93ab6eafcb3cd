// What every fuzz target shares: a place to put the input into as a file (by
// default a directory in memory that the file layer uses instead of the
// kernel's; with ECHO_FUZZ_FILES=kernel, real files in a private directory),
// the sim set up so that a run-time error stop comes back as an exception,
// and the game's records saved and put back.
#pragma once

#include <cstddef>
#include <cstdint>

// Makes the private directory, changes into it, puts the directory in memory
// in place unless ECHO_FUZZ_FILES=kernel, and makes MachineEndProgram throw
// SimProgramEnded. Safe to call more than once.
void FuzzInitialise();

// The private directory (absolute).
const char* FuzzDirectory();

// Writes bytes to name as its whole contents. A real file stays open for the
// next call with the same name: a rewrite in place costs one or two calls
// instead of a new file each time.
void FuzzWriteFile(const char* name, const uint8_t* data, size_t size);

// FuzzWriteFile for the input of the moment: data must stay as it is until
// the input is done (in memory it is then read in place, not copied).
void FuzzPutInput(const char* name, const uint8_t* data, size_t size);

// Lets go of the file FuzzWriteFile holds open; needed once the program has
// put another file in its place (an atomic write) or removed it.
void FuzzDropFile();

// Reads name back; returns its size, or -1 when it cannot be read. At most
// capacity bytes are stored.
long FuzzReadFile(const char* name, uint8_t* buffer, size_t capacity);

// Removes every entry of the private directory.
void FuzzClearDirectory();

// True when the private directory holds a dot-file (a temporary file of an
// atomic write left behind).
bool FuzzTempFileLeft();

// The game's program-wide records and the blocks they hold (pictures, maps,
// back buffer), copied to come back to.
struct FuzzGameSnapshot;
FuzzGameSnapshot* FuzzSaveGame();
// Releases what the game holds now and puts back the saved records, with new
// blocks holding the saved contents. The display record then points at the
// machine's frame buffer of the moment.
void FuzzRestoreGame(const FuzzGameSnapshot& snapshot);

// Aborts with a message: a broken expectation is a bug the fuzzer reports.
[[noreturn]] void FuzzFail(const char* what, long value);

// An 8-bit bitmap of width x height pixels of one colour, with a grey ramp as
// its colour table.
void FuzzWriteBitmap(const char* name, int32_t width, int32_t height, uint8_t pixel);

// A small game in the private directory: ten pictures, VESK.CFG for the
// 640 x 400 mode, and three maps: level 1 with its exit three cells right of
// the start behind a few walls, level 2 full of odd cell values with several
// starts and exits, level 3 with neither.
void FuzzWriteGameFiles();
