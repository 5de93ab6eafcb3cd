#include "shared/config.h"

#include "shared/files.h"

GameConfig gameConfig;

void ReadConfigFile(const char* fileName) {
  InFile file;
  if (!OpenForReading(file, fileName)) {
    gameConfig.beepFrequency = kDefaultBeepFrequency;
    gameConfig.beepInterval = kDefaultBeepInterval;
    gameConfig.modeNumber = kDefaultModeNumber;
    return;
  }
  uint8_t bytes[kConfigBytes];
  ReadBytes(file, bytes, sizeof bytes);  // a shorter file stops with error 100
  gameConfig = ConfigFromBytes(bytes);
  CloseInFile(file);
}

void WriteConfig() {
  OutFile file;
  CreateOutFile(file, kConfigFileName);
  uint8_t bytes[kConfigBytes];
  ConfigToBytes(gameConfig, bytes);
  WriteBytes(file, bytes, sizeof bytes);
  CloseOutFile(file);
}
