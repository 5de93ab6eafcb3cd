#include "display_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/play/game_reset.h"
#include "platform/sim/sim_machine.h"
#include "shared/memory.h"

void DisplayTest::SetUp() {
  SimSetEndThrows(true);
  SimReset();
  ResetGameRecords();
  char pattern[] = "/tmp/echo-display-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory_ = pattern;
  oldDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(directory_);
}

void DisplayTest::TearDown() {
  ResetGameRecords();
  std::filesystem::current_path(oldDirectory_);
  std::filesystem::remove_all(directory_);
}

void DisplayTest::StartGraphics(uint16_t modeNumber) {
  SetVideoMode(modeNumber);
  AllocateBackBuffer();
  ClearBackBuffer();
}

std::vector<uint8_t> BitmapHeader(int32_t width, int32_t height) {
  std::vector<uint8_t> header(kBitmapHeaderBytes, 0);
  header[0] = 'B';
  header[1] = 'M';
  header[10] = static_cast<uint8_t>(kBitmapHeaderBytes & 0xFF);  // pixel data offset
  header[11] = static_cast<uint8_t>(kBitmapHeaderBytes >> 8);
  header[14] = 40;
  for (int i = 0; i < 4; ++i) {
    header[18 + i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
    header[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
  }
  header[26] = 1;
  header[28] = 8;
  return header;
}

void SetColourTableEntry(std::vector<uint8_t>& header, int entry, uint8_t blue, uint8_t green,
                         uint8_t red) {
  header[54 + 4 * entry] = blue;
  header[55 + 4 * entry] = green;
  header[56 + 4 * entry] = red;
}

void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PatternBitmap(int32_t width, int32_t height) {
  std::vector<uint8_t> bytes = BitmapHeader(width, height);
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) bytes.push_back(static_cast<uint8_t>(r * 16 + c));
  }
  return bytes;
}

void MakeTexture(Texture& texture, int32_t width, int32_t height, uint8_t (*value)(int x, int y)) {
  ReleaseTexture(texture);
  std::vector<uint8_t> header = BitmapHeader(width, height);
  std::memcpy(texture.header, header.data(), kBitmapHeaderBytes);
  if (width <= 0 || height <= 0) return;
  texture.pixels = static_cast<uint8_t*>(AllocateBlock(static_cast<size_t>(width) * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture.pixels[y * width + x] = value(x, y);
  }
}

void MakeUniformTexture(Texture& texture, int32_t width, int32_t height, uint8_t colour) {
  ReleaseTexture(texture);
  std::vector<uint8_t> header = BitmapHeader(width, height);
  std::memcpy(texture.header, header.data(), kBitmapHeaderBytes);
  if (width <= 0 || height <= 0) return;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  texture.pixels = static_cast<uint8_t*>(AllocateBlock(bytes));
  std::memset(texture.pixels, colour, bytes);
}

std::string TextRow(int row) {
  const uint8_t* text = SimTextMemory();
  std::string line;
  for (int column = 0; column < kTextColumns; ++column) {
    uint8_t c = text[((row - 1) * kTextColumns + column) * 2];
    line.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
