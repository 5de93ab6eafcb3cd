// A 5 x 7 capital letter font, drawn for the game's titles.
#pragma once

#include "tools/art-gen/mask.h"

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Width in pixels of a text at the given scale, one glyph column between letters.
int TextWidth(const char* text, int scale);
// Sets the pixels of the text into the mask with its top-left corner at (x, y),
// each glyph pixel a scale x scale square. Letters outside A-Z and space are drawn as blanks.
void DrawText(Mask& mask, const char* text, int x, int y, int scale);
