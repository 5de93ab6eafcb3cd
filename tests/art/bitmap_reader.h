// A small, strict reader of the generated bitmaps, and a way to run art-gen,
// kept apart from the game's own loader so the tests judge the files alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BitmapFile {
  std::vector<uint8_t> bytes;  // the whole file
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height, top row first
};

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t offset);
uint16_t Little16(const std::vector<uint8_t>& bytes, size_t offset);

// Reads the file; false when it cannot be read or is shorter than its pixels.
bool ReadBitmapFile(const std::string& path, BitmapFile& bitmap);

// The colour-table entry as (red, green, blue), 8 bits each.
std::array<uint8_t, 3> TableColour(const BitmapFile& bitmap, int index);
uint8_t PixelOf(const BitmapFile& bitmap, int x, int y);

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDirectory();
void RemoveDirectory(const std::string& directory);
// Runs art-gen with the arguments (already quoted for the shell); returns its exit code.
int RunArtGen(const std::string& arguments);
std::vector<uint8_t> ReadAll(const std::string& path);
