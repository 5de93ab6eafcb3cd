#include "platform/term/term_stderr.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// -1 when standard error is not held.
volatile sig_atomic_t heldFd = -1;
volatile sig_atomic_t originalFd = -1;

}  // namespace

void TermHoldStderr() {
  if (heldFd >= 0 || isatty(STDERR_FILENO) == 0) return;
  // A memory file rather than a pipe: it never fills up, so a long report
  // cannot block the only thread.
  int memory = memfd_create("echo-maze-stderr", MFD_CLOEXEC);
  if (memory < 0) return;
  int original = dup(STDERR_FILENO);
  if (original < 0) {
    close(memory);
    return;
  }
  std::fflush(stderr);
  if (dup2(memory, STDERR_FILENO) < 0) {
    close(memory);
    close(original);
    return;
  }
  originalFd = original;
  heldFd = memory;
}

void TermReleaseStderr() {
  int memory = heldFd;
  int original = originalFd;
  if (memory < 0) return;
  heldFd = -1;
  originalFd = -1;
  dup2(original, STDERR_FILENO);
  close(original);
  if (lseek(memory, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(memory, buffer, sizeof buffer)) > 0) {
      ssize_t done = 0;
      while (done < got) {
        ssize_t wrote = write(STDERR_FILENO, buffer + done, static_cast<size_t>(got - done));
        if (wrote <= 0) break;
        done += wrote;
      }
      if (done < got) break;
    }
  }
  close(memory);
}
