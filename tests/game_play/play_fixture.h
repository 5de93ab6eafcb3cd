// A fresh game for each test: a zeroed GameState, three open maps,
// no keys held, the sim machine reset with MachineEndProgram throwing, and a
// temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/map_layout.h"
#include "tests/shared/stop_code.h"  // StopCode: the exit code of a statement that ends the program

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets one cell of a level's map.
  void SetCell(int level, int column, int row, uint8_t value);
  // Puts the player at rest on an exact position.
  void PlacePlayer(double x, double y);
  // Holds exactly the given keys (scan codes) until the next call.
  void HoldKeys(std::initializer_list<uint8_t> keys);
  // A 640 x 480 screen with an allocated back buffer, no graphics mode.
  void UseScreen640x480();

  std::string directory;

 private:
  std::string previousDirectory;
};

// One row of the text screen as its 80 characters, rows counted from 1.
std::string TextRow(int row);
std::string Trimmed(std::string line);  // trailing blanks cut
