/*
 * Saves RGB pixels as a numbered PNG, claiming the name first and filling the file through the
 * descriptor that claim returned.
 */
#include "platform/common/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/common/png_writer.h"

namespace {

constexpr int kMaxNumber = 9999;

}  // namespace

bool WritePng(int fd, const uint8_t* rgb, int width, int height) {
  // The stream gets a duplicate because fclose closes its descriptor, while the caller still
  // closes fd itself.
  FILE* file = fdopen(dup(fd), "wb");
  if (file == nullptr) return false;
  bool written = WriteRgbPng(file, rgb, width, height);
  // fclose flushes buffered bytes, so a full disk may show up just here.
  return std::fclose(file) == 0 && written;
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
    // close and unlink may change errno, so the writer's reason is saved first.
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
