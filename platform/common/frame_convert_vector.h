// The vector lookup of frame_convert: 64 pixels at a time with the colour
// table's four byte planes held in AVX-512 registers (VBMI byte permutes),
// for processors that have them (VectorLookupAvailable).
#pragma once

#include <cstddef>
#include <cstdint>

struct ColourTable;

// Whether this processor has the vector lookup.
bool VectorLookupAvailable();

// Looks up rows firstRow to lastRow of a frame width pixels wide into the
// output at origin (the picture's top-left pixel, rows pitch bytes apart),
// every pixel scale (1 or 2) times side by side and every row scale times;
// keep, when not null, gets those rows of the frame too.
void ConvertRowsVector(const uint8_t* frame, int width, int firstRow, int lastRow,
                       const ColourTable& table, int scale, uint8_t* origin, size_t pitch,
                       uint8_t* keep);
