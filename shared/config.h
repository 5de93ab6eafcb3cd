// The configuration file VESK.CFG: three unsigned 16-bit settings,
// little-endian, 6 bytes, no header.
#pragma once

#include <cstdint>

struct GameConfig {
  uint16_t beepFrequency;  // Hz
  uint16_t beepInterval;   // frames of click period per tile of distance
  uint16_t modeNumber;     // the VESA mode number itself
};

// The file's name as both programs write it; reading finds any letter case.
constexpr char kConfigFileName[] = "VESK.CFG";

constexpr uint16_t kDefaultBeepFrequency = 2000;
constexpr uint16_t kDefaultBeepInterval = 1;
constexpr uint16_t kDefaultModeNumber = 0x101;

extern GameConfig gameConfig;

// Fills gameConfig from the named file, or with the defaults when it cannot be
// opened. A file shorter than 6 bytes stops the program with error 100.
void ReadConfigFile(const char* fileName);

// Writes gameConfig to kConfigFileName, replacing the old file at once and whole.
void WriteConfig();
