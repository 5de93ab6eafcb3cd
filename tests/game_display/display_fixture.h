// A fresh sim machine and fresh program-wide records for every test, in a
// temporary directory of its own, with helpers to write bitmaps and maps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/assets/texture.h"
#include "platform/sim/sim_machine.h"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets a graphics mode through SetVideoMode and allocates the back buffer.
  void StartGraphics(uint16_t modeNumber);

  // The code with which the program ended inside body, or -1 if it did not.
  template <typename Body>
  static int EndCode(Body body) {
    try {
      body();
    } catch (const SimProgramEnded& ended) {
      return ended.code;
    }
    return -1;
  }

  std::string directory_;

 private:
  std::string oldDirectory_;
};

// The 1078 header bytes of an 8-bit bitmap of width x height, colour table
// all zero.
std::vector<uint8_t> BitmapHeader(int32_t width, int32_t height);
void SetColourTableEntry(std::vector<uint8_t>& header, int entry, uint8_t blue, uint8_t green,
                         uint8_t red);
void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes);
// A width x height bitmap file whose stored row r (counted from the file's
// first row) holds the bytes r * 16 + column (mod 256).
std::vector<uint8_t> PatternBitmap(int32_t width, int32_t height);

// A texture owned by the test: header with the size, pixels from value(x, y).
void MakeTexture(Texture& texture, int32_t width, int32_t height, uint8_t (*value)(int x, int y));
void MakeUniformTexture(Texture& texture, int32_t width, int32_t height, uint8_t colour);

std::string TextRow(int row);  // characters of a text-mode row, trailing blanks cut
