#include "shared/run_time_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "shared/files.h"

const char* RunTimeErrorText(int errorNumber) {
  switch (errorNumber) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 6: return "invalid file handle";
    case 100: return "read past end of file";
    case 101: return "disk write error";
    case 203: return "out of memory";
    default: return "input/output error";
  }
}

void RunTimeError(int errorNumber, const char* file) {
  RemovePendingTempFile();
  char line[512];
  if (file != nullptr && file[0] != '\0') {
    std::snprintf(line, sizeof line, "Runtime error %d: %s (%s)", errorNumber,
                  RunTimeErrorText(errorNumber), file);
  } else {
    std::snprintf(line, sizeof line, "Runtime error %d: %s", errorNumber,
                  RunTimeErrorText(errorNumber));
  }
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
  MachineReportFailure(line);
  MachineEndProgram(errorNumber);
}

void* AllocateBlock(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  if (rounded == 0) rounded = 64;
  void* block = std::aligned_alloc(64, rounded);
  if (block == nullptr) RunTimeError(203, nullptr);
  return block;
}

void ReleaseBlock(void* block) { std::free(block); }
