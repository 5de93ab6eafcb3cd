// A PNG of an RGB picture (8 bits per component, rows from the top), as the
// sim's pictures and the desktop's screenshots are written.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes to an open file; false when anything fails. The file stays open.
bool WriteRgbPng(std::FILE* file, const uint8_t* rgb, int width, int height);
