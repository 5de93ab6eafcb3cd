#include "shared/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* programName = "echo-maze";

// Runs after every other exit handler (it is the first one registered), so
// that whatever they print is in the buffer by then.
void NoteOutputFailure() {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return;
  if (flushed) {
    std::fprintf(stderr, "%s: cannot write the standard output\n", programName);
  } else {
    std::fprintf(stderr, "%s: cannot write the standard output: %s\n", programName,
                 std::strerror(error));
  }
  std::fflush(stderr);
}

}  // namespace

bool OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: fd itself, as those below it are open.
    const int opened = open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY);
    if (opened < 0) return false;
    if (opened != fd) {
      const int moved = dup2(opened, fd);
      close(opened);
      if (moved != fd) return false;
    }
  }
  return true;
}

void StartStandardStreams(const char* name) {
#ifdef __EMSCRIPTEN__
  // A page hands its program no descriptors.
  (void)name;
  return;
#endif
  programName = name;
  // Without /dev/null nothing is safe to open: the program cannot start.
  if (!OpenClosedStandardStreams()) _exit(127);
  std::signal(SIGPIPE, SIG_IGN);
  std::atexit(NoteOutputFailure);
}
