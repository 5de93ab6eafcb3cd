// setup (installed as echo-maze-setup): one command for both of setup's
// machines. Started from a desktop (no terminal on standard input) or with
// --window it runs setup-window, setup's logic on the desktop machine; in a
// terminal, or with --terminal, setup-terminal. Both read the same command
// line before they take a screen, so --help, --version and a bad option are
// answered without a display or a terminal.
// Every other argument is handed on; the exit code is the chosen program's
// own.
//
// Only Echo Maze's own machines are ever started: in the build tree those
// beside the launcher, once installed those in libexec/echo-maze of the same
// prefix. Never one found by PATH or in bin/, where another package's program
// of the same generic name may be.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shared/standard_streams.h"

namespace {

// The folder this launcher lives in.
std::string OwnFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  *slash = '\0';
  return path;
}

bool SameFolder(const std::string& a, const char* b) {
  char first[PATH_MAX];
  char second[PATH_MAX];
  return realpath(a.c_str(), first) != nullptr && realpath(b, second) != nullptr &&
         std::strcmp(first, second) == 0;
}

// The one folder the machines may come from.
std::string MachineFolder() {
  std::string folder = OwnFolder();
  if (!SameFolder(folder, ECHO_BUILD_FOLDER)) folder.append("/").append(ECHO_MACHINES_FROM_BIN);
  return folder;
}

std::string FindProgram(const std::string& name) {
  const std::string candidate = MachineFolder() + "/" + name;
  return access(candidate.c_str(), X_OK) == 0 ? candidate : "";
}

// word is the long option name, or a start of it as getopt_long takes one
// (at least "--" and a letter).
bool IsOption(const char* word, const char* name) {
  const size_t length = std::strlen(word);
  return length >= 3 && length <= std::strlen(name) && std::strncmp(word, name, length) == 0;
}

// The name this launcher was started by, for its own messages.
const char* OwnName(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "echo-maze-setup";
  const char* slash = std::strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}

}  // namespace

int main(int argc, char** argv) {
  StartStandardStreams("echo-maze-setup");
  const char* self = OwnName(argc > 0 ? argv[0] : nullptr);
  bool window = !isatty(STDIN_FILENO);
  bool onlyPrints = false;
  std::vector<char*> passed;
  for (int i = 1; i < argc; ++i) {
    char* word = argv[i];
    if (std::strcmp(word, "--") == 0) {
      // The rest are no options; the chosen program refuses them.
      for (; i < argc; ++i) passed.push_back(argv[i]);
      break;
    }
    if (IsOption(word, "--window")) {
      window = true;
      continue;
    }
    if (IsOption(word, "--terminal")) {
      window = false;
      continue;
    }
    // Options that only print something need neither a window nor a screen.
    if (IsOption(word, "--help") || IsOption(word, "--version")) onlyPrints = true;
    passed.push_back(word);
    // --dir's folder is the next word, whatever it looks like.
    if (IsOption(word, "--dir") && i + 1 < argc) passed.push_back(argv[++i]);
  }
  const char* name = window ? "setup-window" : "setup-terminal";
  std::string program = FindProgram(name);
  if (onlyPrints && program.empty()) {
    name = window ? "setup-terminal" : "setup-window";
    program = FindProgram(name);
  }
  if (program.empty()) {
    std::fprintf(stderr, "%s: %s is not installed in %s\n", self, name,
                 MachineFolder().c_str());
    return 1;
  }
  // The machines name themselves in their messages as the player called
  // setup (echo-maze-setup, or setup in the build tree).
  std::vector<char*> arguments;
  arguments.push_back(const_cast<char*>(self));
  arguments.insert(arguments.end(), passed.begin(), passed.end());
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  std::fprintf(stderr, "%s: cannot start %s: %s\n", self, program.c_str(), std::strerror(errno));
  return 1;
}
