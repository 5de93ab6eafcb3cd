#include "platform/sim/sim_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/common/dac_colour.h"

bool WriteDisplayPng(const char* path, const uint8_t* frameBuffer, int32_t width,
                     int32_t height, const Dac& dac) {
  if (frameBuffer == nullptr || width <= 0 || height <= 0) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "sim: cannot write picture %s\n", path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return false;
  }
  // One RGB row at a time; the row lives outside the setjmp scope.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::fprintf(stderr, "sim: cannot write picture %s\n", path);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* line = frameBuffer + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* entry = dac.entries[line[x]];
      row[static_cast<size_t>(x) * 3 + 0] = DacComponentTo8Bit(entry[0]);
      row[static_cast<size_t>(x) * 3 + 1] = DacComponentTo8Bit(entry[1]);
      row[static_cast<size_t>(x) * 3 + 2] = DacComponentTo8Bit(entry[2]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}
