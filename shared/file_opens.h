// Watching the file layer's opens for reading: recorded play keeps what
// every open found, and a replay puts back in place what the recording says
// the open found before the open looks.
#pragma once

#include <cstddef>

struct InFile;

// starts: before the open looks for name. ends: after it, with the file
// (open, at offset 0) or null when the open returned false.
using FileOpenStarts = void (*)(const char* name);
using FileOpenEnds = void (*)(const char* name, InFile* file);
// Null hooks watch nothing (the default).
void SetFileOpenHooks(FileOpenStarts starts, FileOpenEnds ends);

void NoteFileOpenStarts(const char* name);
void NoteFileOpenEnds(const char* name, InFile* file);
