// The AVX2 lookup of frame_convert: the plain 256-entry table (at 2x its
// doubled entries) read one colour at a time straight into 256-bit vectors,
// written eight pixels per store, for processors that have AVX2 but not the
// AVX-512 byte permutes of frame_convert_vector (Avx2LookupAvailable). The
// gather instruction measured slower than the plain table (docs/desktop.md),
// so it is not used.
#pragma once

#include <cstddef>
#include <cstdint>

struct ColourTable;

// Whether this processor has the AVX2 lookup.
bool Avx2LookupAvailable();

// Looks up rows firstRow to lastRow of a frame width pixels wide into the
// output at origin (the picture's top-left pixel, rows pitch bytes apart),
// every pixel scale (1 or 2) times side by side and every row scale times;
// keep, when not null, gets those rows of the frame too.
void ConvertRowsAvx2(const uint8_t* frame, int width, int firstRow, int lastRow,
                     const ColourTable& table, int scale, uint8_t* origin, size_t pitch,
                     uint8_t* keep);
