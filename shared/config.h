// The configuration file VESK.CFG: three unsigned 16-bit settings,
// little-endian, 6 bytes, no header.
#pragma once

#include <cstddef>
#include <cstdint>

struct GameConfig {
  uint16_t beepFrequency;  // Hz
  uint16_t beepInterval;   // frames of click period per tile of distance
  uint16_t modeNumber;     // the VESA mode number itself
};

// The file's name as both programs write it; reading finds any letter case.
constexpr char kConfigFileName[] = "VESK.CFG";
constexpr size_t kConfigBytes = 6;

// The file's bytes and the settings they hold, in the order above.
constexpr GameConfig ConfigFromBytes(const uint8_t (&bytes)[kConfigBytes]) {
  return {static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)),
          static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)),
          static_cast<uint16_t>(bytes[4] | (bytes[5] << 8))};
}
constexpr void ConfigToBytes(const GameConfig& config, uint8_t (&bytes)[kConfigBytes]) {
  const uint16_t words[3] = {config.beepFrequency, config.beepInterval, config.modeNumber};
  for (int i = 0; i < 3; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
}

constexpr uint16_t kDefaultBeepFrequency = 2000;
constexpr uint16_t kDefaultBeepInterval = 1;
constexpr uint16_t kDefaultModeNumber = 0x101;

extern GameConfig gameConfig;

// Fills gameConfig from the named file, or with the defaults when it cannot be
// opened. A file shorter than 6 bytes stops the program with error 100.
void ReadConfigFile(const char* fileName);

// Writes gameConfig to kConfigFileName, replacing the old file at once and whole.
void WriteConfig();
