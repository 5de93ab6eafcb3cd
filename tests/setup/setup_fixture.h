// Setup on the sim, in-process: a fresh machine, a temporary current
// directory (TempDir), keys written as in a setup-sim script, and readers of the text
// screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/shared/temp_dir.h"

// Names in the current directory, sorted, one per line.
std::string DirectoryListing();

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs setup with the keys of script (setup-sim's key names) and returns
  // the exit code; 90 when setup was left waiting for a key.
  int RunSetupWithKeys(const std::string& script);

  TempDir dir;
};

constexpr int kWaitingForKey = 90;

// The screen as it stands: cells counted from 1, like the console.
uint8_t CharAt(int column, int row);
uint8_t AttributeAt(int column, int row);
// length cells from (column, row), as UTF-8.
std::string TextAt(int column, int row, int length);
// The number of characters (cells) of a UTF-8 text.
int CellCount(const std::string& utf8);
// A copy of the whole of text memory.
std::string ScreenBytes();

// The six bytes of VESK.CFG for these settings.
std::string ConfigBytes(uint16_t frequency, uint16_t interval, uint16_t mode);

// Every text setup shows, in UTF-8: the banner, the menu's items, the
// dialogs' prompts and the names and labels they list.
std::vector<std::string> EverySetupText();
