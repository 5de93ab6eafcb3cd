// The screen modes the game can run in, by their VESA mode numbers. The game
// sets one of them; setup's resolution chooser offers them in this order,
// labelled by their sizes.
#pragma once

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
