// The AVX2 lookups of frame_convert, for processors that have AVX2 but not
// the AVX-512 byte permutes of frame_convert_vector (Avx2LookupAvailable):
// the plain 256-entry table (at 2x its doubled entries) or at 1x the pair
// table, read straight into 256-bit vectors and written eight pixels per
// store. The gather instruction measured slower than either table
// (docs/desktop.md), so it is not used.
#pragma once

#include <cstddef>
#include <cstdint>

struct ColourTable;

// Whether this processor has the AVX2 lookup.
bool Avx2LookupAvailable();

// Looks up rows firstRow to lastRow of a frame width pixels wide into the
// output at origin (the picture's top-left pixel, rows pitch bytes apart),
// every pixel scale (1 or 2) times side by side and every row scale times,
// through the pair table at 1x where pairs is set; keep, when not null, gets
// those rows of the frame too.
void ConvertRowsAvx2(const uint8_t* frame, int width, int firstRow, int lastRow,
                     const ColourTable& table, bool pairs, int scale, uint8_t* origin, size_t pitch,
                     uint8_t* keep);
