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

const struct option kOptions[] = {
    {"dir", required_argument, nullptr, kOptionDir},
    {"help", no_argument, nullptr, kOptionHelp},
    {"version", no_argument, nullptr, kOptionVersion},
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
  const CommandLine line = {kProgram, kOptions, PrintHelp};
  for (int option; (option = NextOption(line, argc, argv)) != -1;) {
    if (option == kOptionDir) dir = optarg;
  }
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
