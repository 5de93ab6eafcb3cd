#include "game/display/palette.h"

#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "platform/machine.h"
#include "shared/retrace.h"

namespace {

constexpr int kPaletteEntries = 256;
constexpr int kColourTableOffset = 54;  // in the bitmap header: blue, green, red, reserved
constexpr int kFadeSteps = 64;          // one more than a 6-bit component needs

// Entry i of the saved palette (slot 0's colour table), 8-bit components
// brought down to the DAC's six bits.
void SavedColour(int i, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t* entry = textures[0].header + kColourTableOffset + 4 * i;
  blue = static_cast<uint8_t>(entry[0] / 4);
  green = static_cast<uint8_t>(entry[1] / 4);
  red = static_cast<uint8_t>(entry[2] / 4);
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
