// A game directory made by a test: pictures, maps and settings written as
// bytes, game-sim run in it with a key script, its outputs read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TraceLine {
  uint64_t pass;
  uint64_t retrace;
  int32_t frameCount;
  int level;
  int playerX, playerY;
  double exactX, exactY, speed;
  int direction;
  int beepPeriod;
  bool speakerOn;
};

struct SpeakerChange {
  uint64_t retrace;
  bool on;
  uint32_t frequency;
  uint32_t divisor;
};

struct SimRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<TraceLine> trace;
  std::vector<SpeakerChange> speaker;
};

struct Rgb {
  uint8_t r, g, b;
};

class GameDirectory {
 public:
  GameDirectory();
  ~GameDirectory();
  GameDirectory(const GameDirectory&) = delete;
  GameDirectory& operator=(const GameDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // The ten pictures (tiles 32 x 32, loading picture 320 wide) and three
  // maps of open floor with the start at cell (column 2, row 2) and the exit
  // at (column 10, row 2).
  void WriteStandardGame();
  // An 8-bit bitmap: 1078-byte header with its colour table, then the rows.
  void WriteBitmap(const std::string& name, int32_t width, int32_t height, uint8_t pixel);
  void WriteMap(const std::string& name, const std::vector<uint8_t>& cells);
  static std::vector<uint8_t> OpenMap(int startColumn, int startRow, int exitColumn, int exitRow);
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> ReadBytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name);
  std::vector<std::string> Names() const;

  // Runs game-sim here with the script and extra options; trace and speaker
  // log are always written and parsed.
  SimRun Run(const std::string& script, const std::vector<std::string>& options = {});

 private:
  std::string path_;
};

// The colour of the pixel at (x, y) of a PNG; false when it cannot be read.
bool ReadPngPixel(const std::string& path, int x, int y, Rgb& colour, int* width = nullptr,
                  int* height = nullptr);

// The colour the standard pictures' colour table gives to palette index i,
// after the 6-bit DAC and back to 8 bits.
Rgb StandardColour(uint8_t index);

// Row 'row' (from 1) of what the game printed, or "" when there is none.
std::string OutputRow(const std::string& out, int row);
