#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <sanitizer/common_interface_defs.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sim/sim_machine.h"
#include "shared/config.h"

namespace {

char directory[4096];

void RemoveDirectory() {
  if (directory[0] == '\0') return;
  FuzzClearDirectory();
  rmdir(directory);
}

}  // namespace

void FuzzInitialise() {
  if (directory[0] != '\0') return;
  // Memory-backed when there is such a place: the targets write a file for
  // every input.
  const char* base = std::getenv("ECHO_FUZZ_TMP");
  if (base == nullptr) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::snprintf(directory, sizeof directory, "%s/echo-fuzz.XXXXXX", base);
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0) {
    std::perror("echo fuzz: private directory");
    std::abort();
  }
  std::atexit(RemoveDirectory);
  SimSetEndThrows(true);
}

const char* FuzzDirectory() { return directory; }

void FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) FuzzFail("cannot create the input file", 0);
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(fd, data + done, size - done);
    if (put <= 0) FuzzFail("cannot write the input file", static_cast<long>(done));
    done += static_cast<size_t>(put);
  }
  close(fd);
}

long FuzzReadFile(const char* name, uint8_t* buffer, size_t capacity) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long total = 0;
  for (;;) {
    uint8_t chunk[4096];
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    size_t keep = 0;
    if (static_cast<size_t>(total) < capacity) {
      keep = capacity - static_cast<size_t>(total);
      if (keep > static_cast<size_t>(got)) keep = static_cast<size_t>(got);
      std::memcpy(buffer + total, chunk, keep);
    }
    total += got;
  }
  close(fd);
  return total;
}

void FuzzClearDirectory() {
  DIR* dir = opendir(directory);
  if (dir == nullptr) return;
  while (struct dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    char path[8192];
    std::snprintf(path, sizeof path, "%s/%s", directory, entry->d_name);
    unlink(path);
  }
  closedir(dir);
}

bool FuzzTempFileLeft() {
  DIR* dir = opendir(directory);
  if (dir == nullptr) return false;
  bool found = false;
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' && std::strcmp(entry->d_name, ".") != 0 &&
        std::strcmp(entry->d_name, "..") != 0) {
      found = true;
    }
  }
  closedir(dir);
  return found;
}

void FuzzCloseStrayFiles() {
  const size_t length = std::strlen(directory);
  for (int fd = 3; fd < 256; ++fd) {
    char link[64];
    char target[8192];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t got = readlink(link, target, sizeof target - 1);
    if (got <= 0) continue;
    target[got] = '\0';
    if (std::strncmp(target, directory, length) == 0 && target[length] == '/') close(fd);
  }
}

void FuzzFail(const char* what, long value) {
  char line[256];
  std::snprintf(line, sizeof line, "echo fuzz: %s (%ld)", what, value);
  std::fprintf(stderr, "%s\n", line);
  // Also through the sanitizer's own channel, which stays open when the
  // fuzzer closes the program's standard error (-close_fd_mask=2).
  __sanitizer_report_error_summary(line);
  std::abort();
}

void FuzzWriteBitmap(const char* name, int32_t width, int32_t height, uint8_t pixel) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* bytes = static_cast<uint8_t*>(std::calloc(1, 1078 + pixels));
  bytes[0] = 'B';
  bytes[1] = 'M';
  const uint32_t fields[] = {static_cast<uint32_t>(1078 + pixels), 0, 1078, 40,
                             static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  for (int f = 0; f < 6; ++f) {
    for (int b = 0; b < 4; ++b) bytes[2 + 4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
  }
  bytes[26] = 1;
  bytes[28] = 8;
  for (int i = 0; i < 256; ++i) {
    bytes[54 + 4 * i] = static_cast<uint8_t>(i);
    bytes[55 + 4 * i] = static_cast<uint8_t>(255 - i);
    bytes[56 + 4 * i] = static_cast<uint8_t>(i ^ 0x5A);
  }
  std::memset(bytes + 1078, pixel, pixels);
  FuzzWriteFile(name, bytes, 1078 + pixels);
  std::free(bytes);
}

void FuzzWriteGameFiles() {
  for (int slot = 0; slot < 6; ++slot) {
    char name[16];
    std::snprintf(name, sizeof name, "tex%d.bmp", slot + 1);
    FuzzWriteBitmap(name, 32, 32, static_cast<uint8_t>(10 + slot));
  }
  FuzzWriteBitmap("tex7.bmp", 200, 40, 20);
  FuzzWriteBitmap("tex8.bmp", 320, 20, 21);
  FuzzWriteBitmap("tex9.bmp", 120, 10, 22);
  FuzzWriteBitmap("tex10.bmp", 8, 8, 23);
  const uint8_t config[6] = {0xD0, 0x07, 0x01, 0x00, 0x00, 0x01};  // 2000 Hz, 1, 0x100
  FuzzWriteFile("VESK.CFG", config, sizeof config);

  uint8_t cells[4096];
  // Level 1: start (1, 1), exit (4, 1), a wall above and below the way.
  std::memset(cells, 0, sizeof cells);
  for (int column = 0; column < 8; ++column) {
    cells[column] = 1;
    cells[2 * 64 + column] = 1;
  }
  cells[1 * 64 + 1] = 2;
  cells[1 * 64 + 4] = 3;
  FuzzWriteFile("map1.map", cells, sizeof cells);
  // Level 2: every value from 4 to 255 over and over, walls on a lattice,
  // three starts and three exits; the last of each wins.
  for (int cell = 0; cell < 4096; ++cell) cells[cell] = static_cast<uint8_t>(4 + cell % 252);
  for (int cell = 0; cell < 4096; cell += 7) cells[cell] = 1;
  const int starts[] = {0, 64 * 10 + 10, 64 * 63 + 63};
  const int exits[] = {1, 64 * 10 + 12, 64 * 63 + 62};
  for (int i = 0; i < 3; ++i) {
    cells[starts[i]] = 2;
    cells[exits[i]] = 3;
  }
  FuzzWriteFile("map2.map", cells, sizeof cells);
  // Level 3: no start and no exit; walls along the world's edges only.
  std::memset(cells, 0, sizeof cells);
  for (int i = 0; i < 64; ++i) {
    cells[i] = 1;
    cells[63 * 64 + i] = 1;
    cells[i * 64] = 1;
    cells[i * 64 + 63] = 1;
  }
  FuzzWriteFile("map3.map", cells, sizeof cells);
}
