// setup: one command for both of setup's machines. Started from a desktop
// (no terminal on standard input) or with --window it runs setup-window,
// setup's logic on the desktop machine; in a terminal, or with --terminal,
// setup-terminal. Every other argument is handed on; the exit code is the
// chosen program's own.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Beside the launcher in the build tree; in libexec once installed.
std::string FindProgram(const std::string& name) {
  const std::string folder = OwnFolder();
  for (const std::string& candidate :
       {folder + "/" + name, folder + "/../libexec/echo-maze/" + name}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  bool window = !isatty(STDIN_FILENO);
  std::vector<char*> passed;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      window = true;
    } else if (std::strcmp(argv[i], "--terminal") == 0) {
      window = false;
    } else {
      // Options that only print something are answered on the terminal side.
      if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0) {
        window = false;
      }
      passed.push_back(argv[i]);
    }
  }
  const char* name = window ? "setup-window" : "setup-terminal";
  std::string program = FindProgram(name);
  if (program.empty()) {
    std::fprintf(stderr, "setup: %s is not installed beside this program\n", name);
    return 1;
  }
  std::vector<char*> arguments;
  arguments.push_back(const_cast<char*>(name));
  arguments.insert(arguments.end(), passed.begin(), passed.end());
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  std::fprintf(stderr, "setup: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
