// Reading the 8 x 16 glyphs of a console font (PSF1 or PSF2, gzip-packed or
// not) and of GNU Unifont's .hex file, looked up by Unicode character.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct Glyph {
  uint8_t rows[16];  // top row first, bit 7 the leftmost pixel
};

struct GlyphSource {
  std::string name;                  // shown in the generated table
  std::map<char32_t, Glyph> glyphs;  // only 8 x 16 glyphs
};

// False with a reason when the file cannot be read or is not such a font.
bool LoadPsfFont(const std::string& path, GlyphSource& font, std::string& reason);
bool LoadUnifontHex(const std::string& path, GlyphSource& font, std::string& reason);
