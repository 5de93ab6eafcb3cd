#include "tests/art/bitmap_reader.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
         uint32_t{bytes[offset + 3]} << 24;
}

uint16_t Little16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadBitmapFile(const std::string& path, BitmapFile& bitmap) {
  bitmap.bytes = ReadAll(path);
  if (bitmap.bytes.size() < 1078) return false;
  bitmap.width = static_cast<int32_t>(Little32(bitmap.bytes, 18));
  bitmap.height = static_cast<int32_t>(Little32(bitmap.bytes, 22));
  if (bitmap.width < 1 || bitmap.height < 1 || bitmap.width > 4096 || bitmap.height > 4096) return false;
  const size_t w = static_cast<size_t>(bitmap.width);
  const size_t h = static_cast<size_t>(bitmap.height);
  if (bitmap.bytes.size() < 1078 + w * h) return false;
  bitmap.pixels.assign(w * h, 0);
  for (size_t r = 0; r < h; ++r)  // the first row in the file is the bottom one
    for (size_t x = 0; x < w; ++x) bitmap.pixels[(h - 1 - r) * w + x] = bitmap.bytes[1078 + r * w + x];
  return true;
}

std::array<uint8_t, 3> TableColour(const BitmapFile& bitmap, int index) {
  const size_t at = 54 + 4 * static_cast<size_t>(index);
  return {bitmap.bytes[at + 2], bitmap.bytes[at + 1], bitmap.bytes[at]};
}

uint8_t PixelOf(const BitmapFile& bitmap, int x, int y) {
  return bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)];
}

std::string MakeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "art-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveDirectory(const std::string& directory) {
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

int RunArtGen(const std::string& arguments) {
  const std::string command = std::string("'") + ART_GEN_PATH + "' " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
