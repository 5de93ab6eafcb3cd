#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

namespace {

constexpr int kMaxNumber = 9999;

}  // namespace

bool WritePng(int fd, const uint8_t* rgb, int width, int height) {
  FILE* file = fdopen(dup(fd), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool flushed = std::fflush(file) == 0;
  return std::fclose(file) == 0 && flushed;
}

bool WriteScreenshot(const uint8_t* rgb, int width, int height, char* name, size_t nameBytes) {
  for (int number = 1; number <= kMaxNumber; ++number) {
    std::snprintf(name, nameBytes, "echo-maze-%04d.png", number);
    // O_EXCL: a file of that name, made by anyone, is never overwritten.
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = WritePng(fd, rgb, width, height);
    int saved = errno;
    close(fd);
    if (!written) {
      unlink(name);
      errno = saved != 0 ? saved : EIO;
      return false;
    }
    return true;
  }
  errno = EEXIST;
  return false;
}
