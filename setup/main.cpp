// echo-maze-setup: setup's logic on the terminal machine, in the player's
// folder. The command line follows the conventions of GNU programs; a bad
// option ends it before the screen is taken, with exit code 64.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/command_line.h"
#include "platform/common/player_folder.h"
#include "platform/machine.h"
#include "setup/run_setup.h"

namespace {

constexpr char kProgram[] = "echo-maze-setup";

enum Option { kDir = 256, kHelp, kVersion };

const struct option kOptions[] = {
    {"dir", required_argument, nullptr, kDir},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

void PrintHelp() {
  std::printf(
      "Usage: %s [OPTION]...\n"
      "Sets Echo Maze's click and screen mode, and writes new random mazes\n"
      "(a menu in Polish: Up and Down choose, Left and Right change, Enter opens).\n"
      "\n"
      "      --dir=DIR   work on the game's files in DIR; the default is the\n"
      "                  player's folder, $XDG_DATA_HOME/echo-maze\n"
      "      --help      show this help and exit\n"
      "      --version   show the version and exit\n",
      kProgram);
}

// The folder from the command line, or null for the default.
const char* ParseOptions(int argc, char** argv) {
  const char* dir = nullptr;
  opterr = 0;
  for (;;) {
    int option = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (option == -1) break;
    switch (option) {
      case kDir:
        if (optarg[0] == '\0') CommandLineError(kProgram, "the folder of '--dir' is empty");
        dir = optarg;
        break;
      case kHelp:
        PrintHelp();
        std::exit(0);
      case kVersion:
        PrintVersion(kProgram);
        std::exit(0);
      default:
        CommandLineRejected(kProgram, kOptions, option, argc, argv);
    }
  }
  CommandLineNoOperands(kProgram, argc, argv);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = ParseOptions(argc, argv);
  std::string error;
  if (!EnterPlayerFolder(dir, error)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  MachineStart(argc, argv);
  RunSetup();
}
