// echo-maze-setup's command line, in the conventions of GNU programs, and its
// folder: the machine setup runs on takes both before the screen is taken.
#include "platform/common/setup_command_line.h"

#include <getopt.h>

#include <cstdio>

#include "platform/common/command_line.h"
#include "platform/common/player_folder.h"

namespace {

constexpr char kProgram[] = "echo-maze-setup";
// The command's name in messages (CommandName).
const char* program = kProgram;

// --window and --terminal choose the machine; the launcher acts on them
// (setup/launcher.cpp), and the machine that runs accepts them as said.
enum Option { kWindow = 1, kTerminal };

const struct option kOptions[] = {
    {"window", no_argument, nullptr, kWindow},
    {"terminal", no_argument, nullptr, kTerminal},
    {nullptr, 0, nullptr, 0},
};

// The menu stays Polish; the help says in English what each item does.
void PrintHelp() {
  std::printf(
      "Usage: %s [OPTION]...\n"
      "Sets Echo Maze's click and screen mode, and writes new random mazes.\n"
      "\n"
      "      --dir=DIR   work on the game's files in DIR; the default is %s\n"
      "      --window    run in a window of its own (the default without a\n"
      "                  terminal)\n"
      "      --terminal  run in the terminal (the default in one)\n"
      "      --help      show this help and exit\n"
      "      --version   show the version and exit\n"
      "\n"
      "The menu is in Polish. Its six items, from the top:\n"
      "  Częstotliwość dźwięku (w hz)  the click's pitch in Hz: Left and Right\n"
      "                                change it by 25, from 100 to 9000\n"
      "  Odstępy między dźwiękami      the click interval, 1 to 100: the click\n"
      "                                period in frames per tile of distance\n"
      "                                to the exit; Left and Right change it\n"
      "  Generuj nowe mapy             new random mazes: Left and Right choose\n"
      "                                the difficulty, Enter writes map1.map to\n"
      "                                map3.map at once, Esc goes back\n"
      "  Wybierz rozdzielczość         the game's screen mode: Up and Down\n"
      "                                choose, Enter takes it (saved with the\n"
      "                                settings)\n"
      "  Zakończ i nie zapisuj         quit without saving the settings\n"
      "  Zakończ i zapisz              save the settings to VESK.CFG and quit\n"
      "\n"
      "Keys: Up and Down choose an item, Left and Right change a value, Enter\n"
      "opens or confirms; Esc does nothing in the menu.\n"
      "To leave: \"Zakończ i zapisz\" saves the settings to VESK.CFG and quits;\n"
      "\"Zakończ i nie zapisuj\", or closing setup's window, quits without saving.\n"
      "A chosen screen mode reaches the game only when saved; new mazes are\n"
      "written when they are made, however setup is left.\n",
      program,
      // The build tree's setup works in the current directory.
      ShippedDataFolder().empty() ? "the\n                  current directory"
                                  : "the\n                  player's folder, $XDG_DATA_HOME/echo-maze");
}

// The folder from the command line, or null for the default.
const char* ParseOptions(int argc, char** argv) {
  const char* dir = nullptr;
  const CommandLine line = {program, kOptions, PrintHelp};
  for (int option; (option = NextOption(line, argc, argv)) != -1;) {
    if (option == kOptionDir) dir = optarg;
  }
  return dir;
}

}  // namespace

void StartSetupCommandLine(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr) return;  // a program with a command line of its own
  program = CommandName(argv[0], kProgram);
  EnterPlayerFolderOrExit(program, ParseOptions(argc, argv));
}
