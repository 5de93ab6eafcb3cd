// echo-maze-setup's command line, in the conventions of GNU programs, and its
// folder: the machine setup runs on takes both before the screen is taken.
#include "platform/common/setup_command_line.h"

#include <getopt.h>

#include <cstdio>

#include "platform/common/command_line.h"

namespace {

constexpr char kProgram[] = "echo-maze-setup";

// --window and --terminal choose the machine; the launcher acts on them
// (setup/launcher.cpp), and the machine that runs accepts them as said.
enum Option { kWindow = 1, kTerminal };

const struct option kOptions[] = {
    {"window", no_argument, nullptr, kWindow},
    {"terminal", no_argument, nullptr, kTerminal},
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
      "      --window    run in a window of its own (the default without a\n"
      "                  terminal)\n"
      "      --terminal  run in the terminal (the default in one)\n"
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

void StartSetupCommandLine(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr) return;  // a program with a command line of its own
  EnterPlayerFolderOrExit(kProgram, ParseOptions(argc, argv));
}
