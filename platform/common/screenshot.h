// Pictures of the display as PNG files in the current directory, named
// echo-maze-0001.png and on, each under the next free number (never over an
// earlier file).
#pragma once

#include <cstddef>
#include <cstdint>

// rgb: width x height pixels of three bytes, rows from the top. Writes the
// file's name into name. Returns false, leaving no file behind, on failure;
// errno tells why.
bool WriteScreenshot(const uint8_t* rgb, int width, int height, char* name, size_t nameBytes);

// Writes a PNG of rgb to an open file. Returns false on failure.
bool WritePng(int fd, const uint8_t* rgb, int width, int height);
