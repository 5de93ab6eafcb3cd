#include "platform/common/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/common/player_folder.h"

namespace {

// The options both programs have, behind each program's own.
const struct option kCommonOptions[] = {
    {"dir", required_argument, nullptr, kOptionDir},
    {"help", no_argument, nullptr, kOptionHelp},
    {"version", no_argument, nullptr, kOptionVersion},
};

// The program's table with the common options, kept for getopt_long's
// calls over one command line.
const struct option* FullTable(const struct option* own) {
  static const struct option* madeFor = nullptr;
  static std::vector<struct option> table;
  if (madeFor != own || table.empty()) {
    table.clear();
    for (const struct option* entry = own; entry != nullptr && entry->name != nullptr; ++entry) {
      table.push_back(*entry);
    }
    for (const struct option& entry : kCommonOptions) table.push_back(entry);
    table.push_back({nullptr, 0, nullptr, 0});
    madeFor = own;
  }
  return table.data();
}

}  // namespace

void CommandLineError(const char* program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, line.c_str(),
               program);
  std::exit(kUsageError);
}

void CommandLineRejected(const char* program, const struct option* options, int result, int argc,
                         char** argv) {
  int index = optind - 1;
  if (index < 1 || index >= argc) index = argc - 1;
  std::string word = argv[index];
  if (result == ':') CommandLineError(program, "option '" + word + "' needs a value");
  const size_t equals = word.find('=');
  if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
    const std::string name = word.substr(2, equals - 2);
    for (const struct option* known = options; known->name != nullptr; ++known) {
      if (name == known->name) CommandLineError(program, "option '--" + name + "' takes no value");
    }
    word = word.substr(0, equals);
  }
  // An unknown short option may sit inside a group of them (-xz).
  if (optopt != 0 && word.compare(0, 2, "--") != 0) word = std::string("-") + char(optopt);
  CommandLineError(program, "unknown option '" + word + "'");
}

void CommandLineNoOperands(const char* program, int argc, char** argv) {
  if (optind < argc) {
    CommandLineError(program, "unexpected argument '" + std::string(argv[optind]) + "'");
  }
}

void PrintVersion(const char* program) { std::printf("%s %s\n", program, ECHO_MAZE_VERSION); }

int NextOption(const CommandLine& line, int argc, char** argv) {
  opterr = 0;
  const struct option* options = FullTable(line.options);
  const int option = getopt_long(argc, argv, ":", options, nullptr);
  switch (option) {
    case -1:
      CommandLineNoOperands(line.program, argc, argv);
      return -1;
    case kOptionHelp:
      line.printHelp();
      std::exit(0);
    case kOptionVersion:
      PrintVersion(line.program);
      std::exit(0);
    case kOptionDir:
      if (optarg[0] == '\0') CommandLineError(line.program, "the folder of '--dir' is empty");
      return option;
    case '?':
    case ':':
      CommandLineRejected(line.program, options, option, argc, argv);
    default:
      return option;
  }
}

const char* CommandName(const char* argv0, const char* fallback) {
  if (argv0 == nullptr || argv0[0] == '\0') return fallback;
  const char* slash = std::strrchr(argv0, '/');
  const char* name = slash == nullptr ? argv0 : slash + 1;
  return name[0] == '\0' ? fallback : name;
}

void EnterPlayerFolderOrExit(const char* program, const char* dir) {
  std::string error;
  if (EnterPlayerFolder(dir, error)) return;
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  std::exit(1);
}
