#include "tests/setup/setup_fixture.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "setup/map_generator.h"
#include "setup/menu.h"
#include "setup/random.h"
#include "setup/resolution_chooser.h"
#include "setup/run_setup.h"
#include "setup/static_screen.h"
#include "shared/console.h"
#include "shared/cp852.h"
#include "tools/setup-sim/key_script.h"

std::string DirectoryListing() {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

void SetupTest::SetUp() {
  SimSetEndThrows(true);
  SimReset();
  // What the console holds when a program starts.
  ConsoleSetAttribute(0x07);
  ConsoleGoto(1, 1);
  FixRandomSeed(20240601);
}

void SetupTest::TearDown() { ForgetFixedRandomSeed(); }

int SetupTest::RunSetupWithKeys(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(script, steps, error)) {
    ADD_FAILURE() << "bad key script: " << error;
    return -1;
  }
  for (const ScriptStep& step : steps) {
    if (!step.dump) SimQueueBiosKey(step.key);
  }
  try {
    RunSetup();
  } catch (const SimProgramEnded& ended) {
    return ended.code;
  }
}

uint8_t CharAt(int column, int row) {
  return SimTextMemory()[((row - 1) * 80 + (column - 1)) * 2];
}

uint8_t AttributeAt(int column, int row) {
  return SimTextMemory()[((row - 1) * 80 + (column - 1)) * 2 + 1];
}

std::string TextAt(int column, int row, int length) {
  std::string text;
  for (int cell = 0; cell < length; ++cell) {
    char bytes[4];
    int count = EncodeUtf8(Cp852ToUnicode(CharAt(column + cell, row)), bytes);
    text.append(bytes, static_cast<size_t>(count));
  }
  return text;
}

int CellCount(const std::string& utf8) {
  int cells = 0;
  for (char byte : utf8) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

std::string ScreenBytes() {
  return std::string(reinterpret_cast<const char*>(SimTextMemory()), 4000);
}

std::string ConfigBytes(uint16_t frequency, uint16_t interval, uint16_t mode) {
  const char bytes[6] = {
      static_cast<char>(frequency & 0xFF), static_cast<char>(frequency >> 8),
      static_cast<char>(interval & 0xFF),  static_cast<char>(interval >> 8),
      static_cast<char>(mode & 0xFF),      static_cast<char>(mode >> 8)};
  return std::string(bytes, 6);
}

std::vector<std::string> EverySetupText() {
  std::vector<std::string> texts = {kTitleBanner, kDifficultyPrompt, kResolutionHeading};
  for (const MenuItem& item : kMenuItems) texts.emplace_back(item.text);
  for (const char* name : kDifficultyNames) texts.emplace_back(name);
  for (const VideoMode& mode : kVideoModeTable) texts.push_back(ResolutionLabel(mode));
  return texts;
}
