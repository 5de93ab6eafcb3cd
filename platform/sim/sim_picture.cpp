#include "platform/sim/sim_picture.h"

#include <cstdio>
#include <vector>

#include "machine/dac_colour.h"
#include "platform/common/png_writer.h"

bool WriteDisplayPng(const char* path, const uint8_t* frameBuffer, int32_t width,
                     int32_t height, const Dac& dac) {
  if (frameBuffer == nullptr || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t pixel = 0; pixel < static_cast<size_t>(width) * static_cast<size_t>(height);
       ++pixel) {
    const uint8_t* entry = dac.entries[frameBuffer[pixel]];
    rgb[pixel * 3 + 0] = DacComponentTo8Bit(entry[0]);
    rgb[pixel * 3 + 1] = DacComponentTo8Bit(entry[1]);
    rgb[pixel * 3 + 2] = DacComponentTo8Bit(entry[2]);
  }
  std::FILE* file = std::fopen(path, "wb");
  bool written = file != nullptr && WriteRgbPng(file, rgb.data(), width, height);
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) std::fprintf(stderr, "sim: cannot write picture %s\n", path);
  return written;
}
