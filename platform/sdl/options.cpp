// The desktop game's command line, in the conventions of GNU programs. A bad
// option ends the program before anything is opened.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/common/command_line.h"
#include "platform/common/player_folder.h"
#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int kMaxScale = 8;

enum Option {
  kFullscreen = 1,
  kScale,
  kWindow,
  kVisualClicks,
  kNoVisualClicks,
};

const struct option kOptions[] = {
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"visual-clicks", no_argument, nullptr, kVisualClicks},
    {"no-visual-clicks", no_argument, nullptr, kNoVisualClicks},
    {nullptr, 0, nullptr, 0},
};

// The installed game plays in the player's own folder; the build tree's
// (scripts/play.sh) in the current directory, with setup beside it.
bool Installed() { return !ShippedDataFolder().empty(); }

void PrintHelp() {
  const bool installed = Installed();
  std::printf(
      "Usage: %s [OPTION]...\n"
      "Steer through a maze and find its hidden exit by ear: the speaker clicks\n"
      "faster the closer you are.\n"
      "\n"
      "      --dir=DIR           play in DIR (made and filled with the game's\n"
      "                          pictures and maps where they are missing);\n"
      "                          the default is %s\n"
      "      --fullscreen        start fullscreen, for this run\n"
      "      --window            start in a window, for this run\n"
      "      --scale=N           open the window at N times the screen mode's\n"
      "                          size (1 to %d), for this run\n"
      "      --visual-clicks     show every click as a pulse beside the picture\n"
      "                          (remembered)\n"
      "      --no-visual-clicks  do not (remembered)\n"
      "      --help              show this help and exit\n"
      "      --version           show the version and exit\n"
      "\n"
      "What the player does in the window is remembered in\n"
      "$XDG_CONFIG_HOME/echo-maze/settings: Alt+Enter's fullscreen, and the\n"
      "window's size as a whole step of the screen mode; --fullscreen, --window\n"
      "and --scale are not. Keys: arrows move, Esc quits, F3 restarts, F6 saves,\n"
      "F9 loads, Alt+Enter toggles fullscreen, F12 or PrintScreen saves a\n"
      "picture. The screen mode, the click and new mazes are set with %s.\n",
      ProgramName(), installed ? "$XDG_DATA_HOME/echo-maze" : "the current directory", kMaxScale,
      installed ? "echo-maze-setup" : "the build's setup program (setup/setup)");
}

int ScaleValue(const char* text) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (text[0] < '0' || text[0] > '9' || *end != '\0' || errno != 0 || value < 1 ||
      value > kMaxScale) {
    CommandLineError(ProgramName(), "invalid scale '" + std::string(text) + "' (a whole number from 1 to " +
               std::to_string(kMaxScale) + ")");
  }
  return static_cast<int>(value);
}

}  // namespace

StartOptions ParseStartOptions(int argc, char** argv) {
  StartOptions options;
  if (argc <= 0 || argv == nullptr) return options;
  const CommandLine line = {ProgramName(), kOptions, PrintHelp};
  optind = 1;
  for (int option; (option = NextOption(line, argc, argv)) != -1;) {
    switch (option) {
      case kOptionDir: options.dir = optarg; break;
      case kFullscreen: options.fullscreen = 1; break;
      case kWindow: options.fullscreen = 0; break;
      case kScale: options.scale = ScaleValue(optarg); break;
      case kVisualClicks: options.visualClicks = 1; break;
      case kNoVisualClicks: options.visualClicks = 0; break;
      default: break;
    }
  }
  return options;
}

void EnterGameFolder(const StartOptions& options) {
  std::string error;
  if (!EnterPlayerFolder(options.dir, error)) StartupFailure(error);
  const std::string missing = MissingPictures();
  if (missing.empty()) return;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) std::snprintf(here, sizeof here, ".");
  std::string lines = "the folder " + std::string(here) + " lacks the game's pictures: " + missing;
  const std::string shipped = ShippedDataFolder();
  if (!shipped.empty()) {
    lines += "\nCopy them there from " + shipped + ", or choose another folder with --dir=DIR.";
  } else {
    lines +=
        "\nStart the game in a folder that has them (scripts/play.sh prepares one), or "
        "choose one with --dir=DIR.";
  }
  StartupFailure(lines);
}
