// Setup on the sim, in-process: a fresh machine, a temporary current
// directory, keys written as in a setup-sim script, and readers of the text
// screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A temporary directory made current for one test, removed afterwards (read-
// only fixtures included).
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFileBytes(const std::string& name, const std::string& bytes);
std::string ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);
// Names in the current directory, sorted, one per line.
std::string DirectoryListing();

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs setup with the keys of script (setup-sim's key names) and returns
  // the exit code; 90 when setup was left waiting for a key.
  int RunSetupWithKeys(const std::string& script);

  ScratchDir dir;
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
