/*
 * Turns font files into a map from characters to 16-byte glyphs. A PSF file is read whole into
 * memory, told apart by its first bytes and handed to the reader for its version, which walks the
 * Unicode table behind the bitmaps and adds one entry per listed character. The Unifont reader
 * goes line by line instead and ends in the same Add. Failures travel up as false with a reason,
 * and glyphs added before a failure stay in the font.
 */
#include "tools/font-gen/psf_font.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The whole file, unpacked when it is gzip-packed (gzread passes other files
// through as they are).
bool ReadAll(const std::string& path, std::vector<uint8_t>& data, std::string& reason) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = "cannot open " + path;
    return false;
  }
  uint8_t chunk[65536];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
  // gzread gives 0 at the end of the data and a negative number on an error, so the loop's last
  // result tells the two apart.
  bool ok = got == 0;
  gzclose(file);
  if (!ok) reason = "cannot read " + path;
  return ok;
}

// Puts the number together byte by byte, so neither the host's byte order nor the alignment of p
// matters: 01 02 00 00 gives 0x0201.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The first glyph listed for a character wins.
void Add(GlyphSource& font, char32_t character, const uint8_t* rows) {
  Glyph glyph;
  std::memcpy(glyph.rows, rows, 16);
  // emplace leaves an existing entry alone, so a second file loaded into the same font fills gaps
  // and replaces nothing.
  font.glyphs.emplace(character, glyph);
}

// PSF1: 16-bit little-endian characters, FFFFh ends a glyph's list, FFFEh
// starts the sequences (combinations), which are skipped.
bool ReadPsf1(const std::vector<uint8_t>& data, GlyphSource& font, std::string& reason) {
  const uint8_t mode = data[2];
  const size_t height = data[3];
  const size_t count = (mode & 0x01) ? 512 : 256;
  if (height != 16) {
    reason = "not a font of 16-line glyphs";
    return false;
  }
  if ((mode & 0x06) == 0) {
    reason = "the font has no Unicode table";
    return false;
  }
  // The 4 header bytes and the bitmaps: 256 glyphs of 16 bytes put the table at 4100.
  size_t table = 4 + count * height;
  if (data.size() < table) {
    reason = "the font is cut short";
    return false;
  }
  size_t glyph = 0;
  bool inSequence = false;
  // Stopping at count keeps the bitmap offset below inside the part whose size was just checked. A
  // lone last byte is no character and is left unread.
  for (size_t at = table; at + 1 < data.size() && glyph < count; at += 2) {
    uint16_t value = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      Add(font, value, &data[4 + glyph * height]);
    }
  }
  return true;
}

// One UTF-8 character at data[at]; false when malformed.
bool NextUtf8(const std::vector<uint8_t>& data, size_t& at, size_t end, char32_t& character) {
  uint8_t first = data[at];
  int extra = first < 0x80 ? 0 : (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2
            : (first & 0xF8) == 0xF0 ? 3 : -1;
  // Refuses a character whose last byte would lie at or past end, before those bytes are read.
  if (extra < 0 || at + static_cast<size_t>(extra) >= end) return false;
  // The mask keeps the payload bits of the first byte, 5, 4 or 3 of them for 1, 2 or 3 further
  // bytes. C5 81 gives 0x05, then 0x05 << 6 | 0x01 = 0x141.
  character = extra == 0 ? first : first & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    uint8_t next = data[at + static_cast<size_t>(i)];
    if ((next & 0xC0) != 0x80) return false;
    character = (character << 6) | (next & 0x3F);
  }
  // The position moves on success alone; a failed call leaves it at the first byte.
  at += static_cast<size_t>(extra) + 1;
  return true;
}

// PSF2: a 32-byte header, then the glyphs, then per glyph UTF-8 characters
// up to FFh, sequences after FEh.
bool ReadPsf2(const std::vector<uint8_t>& data, GlyphSource& font, std::string& reason) {
  if (data.size() < 32) {
    reason = "the font is cut short";
    return false;
  }
  const uint32_t headerSize = Le32(&data[8]), flags = Le32(&data[12]), count = Le32(&data[16]),
                 glyphBytes = Le32(&data[20]), height = Le32(&data[24]), width = Le32(&data[28]);
  if (width != 8 || height != 16 || glyphBytes != 16) {
    reason = "not a font of 8 x 16 glyphs";
    return false;
  }
  if ((flags & 1) == 0) {
    reason = "the font has no Unicode table";
    return false;
  }
  // The glyphs start where the header says it ends, not at a fixed 32. Widening before the
  // multiplication keeps a 64-bit size_t from losing the upper bits.
  const size_t table = size_t{headerSize} + size_t{count} * glyphBytes;
  if (data.size() < table) {
    reason = "the font is cut short";
    return false;
  }
  size_t glyph = 0, at = table;
  bool inSequence = false;
  while (at < data.size() && glyph < count) {
    if (data[at] == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
    } else if (data[at] == 0xFE) {
      inSequence = true;
      ++at;
    } else {
      char32_t character;
      // Characters of a sequence are decoded too, though not added, because their length is what
      // leads to the next mark.
      if (!NextUtf8(data, at, data.size(), character)) {
        reason = "a malformed Unicode table";
        return false;
      }
      if (!inSequence) Add(font, character, &data[headerSize + glyph * glyphBytes]);
    }
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool LoadPsfFont(const std::string& path, GlyphSource& font, std::string& reason) {
  std::vector<uint8_t> data;
  if (!ReadAll(path, data, reason)) return false;
  bool ok;
  // The size test comes first, as the comparisons and ReadPsf1 read the first four bytes
  // unchecked.
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    ok = ReadPsf1(data, font, reason);
  } else if (data.size() >= 4 && Le32(&data[0]) == 0x864AB572u) {
    ok = ReadPsf2(data, font, reason);
  } else {
    reason = "not a PSF font";
    ok = false;
  }
  if (!ok) reason = path + ": " + reason;
  return ok;
}

// Lines "XXXX:HEX", 32 hex digits for an 8 x 16 glyph (64 for the wide ones,
// which are left out).
bool LoadUnifontHex(const std::string& path, GlyphSource& font, std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    reason = "cannot open " + path;
    return false;
  }
  char line[512];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    char* colon = std::strchr(line, ':');
    if (colon == nullptr) continue;
    *colon = '\0';
    char* end = nullptr;
    unsigned long character = std::strtoul(line, &end, 16);
    // The digits must reach right up to the colon, now a terminator, or the line is skipped.
    if (end == line || *end != '\0') continue;
    const char* hex = colon + 1;
    size_t length = std::strcspn(hex, "\r\n");
    if (length != 32) continue;
    uint8_t rows[16];
    bool good = true;
    for (int i = 0; i < 16; ++i) {
      int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
      if (high < 0 || low < 0) good = false;
      // Two digits make a row, the first the left half: "3C" sets the four middle pixels.
      rows[i] = static_cast<uint8_t>((high << 4) | (low & 15));
    }
    if (good) Add(font, static_cast<char32_t>(character), rows);
  }
  std::fclose(file);
  return true;
}
