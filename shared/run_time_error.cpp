#include "shared/run_time_error.h"

#include <cstdio>

#include "machine/machine.h"

namespace {

void (*cleanUpSteps[kCleanUpSteps])() = {};
int cleanUpCount = 0;
void (*fileNote)(int errorNumber, const char* file) = nullptr;

void RunCleanUpSteps() {
  for (int i = 0; i < cleanUpCount; ++i) cleanUpSteps[i]();
}

}  // namespace

void SetRunTimeErrorFileNote(void (*note)(int errorNumber, const char* file)) { fileNote = note; }

void AddRunTimeErrorCleanUp(void (*step)()) {
  for (int i = 0; i < cleanUpCount; ++i) {
    if (cleanUpSteps[i] == step) return;
  }
  if (step == nullptr || cleanUpCount == kCleanUpSteps) return;
  cleanUpSteps[cleanUpCount++] = step;
}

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

void FormatRunTimeError(int errorNumber, const char* file, char* line, size_t size) {
  if (size == 0) return;
  if (file != nullptr && file[0] != '\0') {
    std::snprintf(line, size, "Runtime error %d: %s (%s)", errorNumber,
                  RunTimeErrorText(errorNumber), file);
  } else {
    std::snprintf(line, size, "Runtime error %d: %s", errorNumber, RunTimeErrorText(errorNumber));
  }
}

void RunTimeError(int errorNumber, const char* file) {
  RunCleanUpSteps();
  char line[512];
  FormatRunTimeError(errorNumber, file, line, sizeof line);
  std::fprintf(stderr, "%s\n", line);
  if (fileNote != nullptr && file != nullptr && file[0] != '\0') fileNote(errorNumber, file);
  std::fflush(stderr);
  MachineReportFailure(line);
  MachineEndProgram(errorNumber);
}
