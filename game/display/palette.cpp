#include "game/display/palette.h"

#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "machine/machine.h"
#include "shared/retrace.h"

namespace {

constexpr int kPaletteEntries = 256;
constexpr int kFadeSteps = 64;  // one more than a 6-bit component needs

// An 8-bit component of a colour table brought down to the DAC's six bits.
constexpr uint8_t DacComponentFrom8Bit(uint8_t component8) {
  return static_cast<uint8_t>(component8 / 4);
}

// Entry i of a picture's colour table (blue, green, red, reserved) as DAC
// components.
void TableColour(const Texture& image, int i, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t* entry = image.header + kColourTableOffset + 4 * i;
  blue = DacComponentFrom8Bit(entry[0]);
  green = DacComponentFrom8Bit(entry[1]);
  red = DacComponentFrom8Bit(entry[2]);
}

// Entry i of the saved palette, slot 0's colour table.
void SavedColour(int i, uint8_t& red, uint8_t& green, uint8_t& blue) {
  TableColour(textures[kFloorSlot], i, red, green, blue);
}

uint8_t Darker(uint8_t component) { return component > 0 ? component - 1 : 0; }

}  // namespace

void SetDacWriteIndex(uint8_t index) { MachineDacWriteIndex(index); }

void WriteDacColour(uint8_t red, uint8_t green, uint8_t blue) {
  MachineDacWriteData(red);
  MachineDacWriteData(green);
  MachineDacWriteData(blue);
}

void ReadDacColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  MachineDacReadIndex(index);
  red = MachineDacReadData();
  green = MachineDacReadData();
  blue = MachineDacReadData();
}

void LoadColourTable(const Texture& image) {
  SetDacWriteIndex(0);
  for (int i = 0; i < kPaletteEntries; ++i) {
    uint8_t red, green, blue;
    TableColour(image, i, red, green, blue);
    WriteDacColour(red, green, blue);
  }
}

void RestorePalette() {
  SetDacWriteIndex(0);
  for (int i = 0; i < kPaletteEntries; ++i) {
    uint8_t red, green, blue;
    SavedColour(i, red, green, blue);
    WriteDacColour(red, green, blue);
  }
}

void FlashPalette(uint8_t count) {
  // 255 - c: the DAC keeps the low six bits, which is 63 - c, the negative.
  SetDacWriteIndex(0);
  for (int i = 0; i < kPaletteEntries; ++i) {
    uint8_t red, green, blue;
    SavedColour(i, red, green, blue);
    WriteDacColour(static_cast<uint8_t>(255 - red), static_cast<uint8_t>(255 - green),
                   static_cast<uint8_t>(255 - blue));
  }
  for (int retrace = 0; retrace <= count; ++retrace) WaitRetrace();
  RestorePalette();
}

void FadeToBlack() {
  // Every component falls by one per retrace from whatever the DAC holds now.
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int i = 0; i < kPaletteEntries; ++i) {
      uint8_t red, green, blue;
      ReadDacColour(static_cast<uint8_t>(i), red, green, blue);
      SetDacWriteIndex(static_cast<uint8_t>(i));
      WriteDacColour(Darker(red), Darker(green), Darker(blue));
    }
    WaitRetrace();
  }
  ClearBackBuffer();
  Present();
  RestorePalette();
}
