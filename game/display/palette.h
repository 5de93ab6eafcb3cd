// The VGA palette: the pictures' colour tables into the DAC, and the two
// screen transitions built on it.
#pragma once

#include <cstdint>

struct Texture;

void SetDacWriteIndex(uint8_t index);
void WriteDacColour(uint8_t red, uint8_t green, uint8_t blue);
void ReadDacColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// The 256 entries of a picture's colour table into the DAC, from index 0.
void LoadColourTable(const Texture& image);
void RestorePalette();            // the colour table of texture slot 0
void FlashPalette(uint8_t count); // the negative for count + 1 retraces
void FadeToBlack();
