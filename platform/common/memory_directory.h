// A directory in memory that the file layer uses in place of the kernel's:
// regular files only, in the one current directory, with the kernel's rules
// for what the file layer asks (open flags, permission bits, rename over a
// file, names as given, errno values). Writing the input file and opening,
// reading and replacing it then cost no system calls at all.
#pragma once

#include <cstddef>
#include <cstdint>

// Puts the directory in memory in place of the kernel's for the file layer.
void UseMemoryDirectory();

// The file layer's view of name: its whole contents replaced by bytes
// (created 0644 when new).
void MemoryWriteFile(const char* name, const uint8_t* data, size_t size);
// The same, but the bytes are read where they are, until the next call for
// name or a change through the file layer (which copies them first): for
// the fuzzer's input, which stays put while one input runs.
void MemoryLendFile(const char* name, const uint8_t* data, size_t size);
// Reads name back; returns its size or -1. At most capacity bytes are stored.
long MemoryReadFile(const char* name, uint8_t* buffer, size_t capacity);
// Removes every file.
void MemoryClear();
// True when a name starting with a dot is there.
bool MemoryDotFileLeft();
