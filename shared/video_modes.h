// The screen modes the game can run in, by their VESA mode numbers. The game
// sets one of them; setup's resolution chooser offers them in this order,
// labelled by their sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

struct VideoMode {
  uint16_t modeNumber;
  int32_t width;
  int32_t height;
};

inline constexpr VideoMode kVideoModeTable[] = {
    {0x100, 640, 400},  {0x101, 640, 480},   {0x103, 800, 600},
    {0x105, 1024, 768}, {0x107, 1280, 1024},
};
constexpr int kVideoModeCount = static_cast<int>(std::size(kVideoModeTable));

// The row of the mode table for modeNumber, or null when it is none of them.
constexpr const VideoMode* FindVideoMode(uint16_t modeNumber) {
  for (const VideoMode& mode : kVideoModeTable) {
    if (mode.modeNumber == modeNumber) return &mode;
  }
  return nullptr;
}

// The line the game stops with for a mode it does not know, cut to size,
// naming setup by setupCommand (what the player runs it as).
void FormatUnknownModeLine(uint16_t modeNumber, const char* setupCommand, char* line,
                           size_t size);
