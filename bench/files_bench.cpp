// Opening a small input through the file layer (name lookup, the look before
// the open, the regular-file and read-only checks, the non-blocking open),
// next to the floor of the same run: a bare open, fstat and close of the
// same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/files.h"

namespace {

// A directory of its own with a 6-byte VESK.CFG, made current once.
void EnterScratchDirectory() {
  static bool entered = false;
  if (entered) return;
  char pattern[] = "/tmp/echo-files-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  std::FILE* file = std::fopen("VESK.CFG", "wb");
  if (file == nullptr) std::abort();
  std::fwrite("\xd0\x07\x01\x00\x00\x01", 1, 6, file);
  std::fclose(file);
  entered = true;
}

void BM_FloorOpenFstatClose(benchmark::State& state) {
  EnterScratchDirectory();
  for (auto _ : state) {
    const int fd = open("VESK.CFG", O_RDONLY | O_CLOEXEC);
    struct stat status;
    benchmark::DoNotOptimize(fstat(fd, &status));
    close(fd);
  }
}
BENCHMARK(BM_FloorOpenFstatClose);

void BM_OpenForReading(benchmark::State& state) {
  EnterScratchDirectory();
  for (auto _ : state) {
    InFile file;
    if (!OpenForReading(file, "VESK.CFG")) std::abort();
    CloseInFile(file);
  }
}
BENCHMARK(BM_OpenForReading);

}  // namespace

BENCHMARK_MAIN();
