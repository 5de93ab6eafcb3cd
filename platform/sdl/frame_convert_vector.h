// The vector lookup of frame_convert: 64 pixels at a time with the colour
// table's four byte planes held in AVX-512 registers (VBMI byte permutes),
// for processors that have them (VectorLookupAvailable).
#pragma once

#include <cstdint>

struct ColourTable;

// Look up count indices from source into target (each pixel twice side by
// side for 2x); keep, when not null, gets the count source bytes too.
void ConvertLineVector(const uint8_t* source, int count, const ColourTable& table,
                       uint32_t* target, uint8_t* keep);
void ConvertLineVector2x(const uint8_t* source, int count, const ColourTable& table,
                         uint32_t* target, uint8_t* keep);
