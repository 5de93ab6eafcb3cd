// Which rows of the frame buffer changed since the picture was last shown.
// The display keeps the picture as shown (ConvertRows writes it while it
// converts), so a frame that did not change costs one compare.
#pragma once

#include <cstdint>

// The first and last rows of frame (width x height) that differ from shown;
// false when none differ. The rows between them are not compared.
bool FindChangedRows(const uint8_t* frame, const uint8_t* shown, int width, int height, int& first,
                     int& last);
