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
  gameConfig.beepFrequency = ReadWord(file);
  gameConfig.beepInterval = ReadWord(file);
  gameConfig.modeNumber = ReadWord(file);
  CloseInFile(file);
}

void WriteConfig() {
  OutFile file;
  CreateOutFile(file, kConfigFileName);
  WriteWord(file, gameConfig.beepFrequency);
  WriteWord(file, gameConfig.beepInterval);
  WriteWord(file, gameConfig.modeNumber);
  CloseOutFile(file);
}
