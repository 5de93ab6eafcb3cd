// The desktop game's command line, in the conventions of GNU programs. A bad
// option ends the program before anything is opened.
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  kRecord,
  kNoRecord,
  kReplay,
  kValidate,
};

const struct option kOptions[] = {
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"visual-clicks", no_argument, nullptr, kVisualClicks},
    {"no-visual-clicks", no_argument, nullptr, kNoVisualClicks},
    {"record", required_argument, nullptr, kRecord},
    {"no-record", no_argument, nullptr, kNoRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"validate", required_argument, nullptr, kValidate},
    {nullptr, 0, nullptr, 0},
};

// The installed game plays in the player's own folder; the build tree's
// (scripts/play.sh) in the current directory, with setup beside it.
bool Installed() { return !ShippedDataFolder().empty(); }

void PrintHelp() {
  const bool installed = Installed();
  std::printf(
      "Usage: %s [OPTION]... [RECORDING]\n"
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
      "      --record=FILE       record the game into FILE; without it the last\n"
      "                          game's recording is kept in the folder's\n"
      "                          recordings/last.emrec (the one before as\n"
      "                          previous.emrec)\n"
      "      --no-record         keep no recording of this game\n"
      "      --replay=FILE       play the recording FILE in the window (Esc ends,\n"
      "                          Space pauses, Tab switches to double speed and\n"
      "                          back, F12 saves a picture); a RECORDING named\n"
      "                          without an option is replayed the same way\n"
      "      --validate=FILE     replay FILE without a window as fast as it goes\n"
      "                          and print its summary: exit code 0 when every\n"
      "                          checkpoint matched, 1 at the first that\n"
      "                          differs, 65 for a file that is not a readable\n"
      "                          recording\n"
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

namespace {

bool TakesValue(const std::string& word) {
  for (const char* name : {"--dir", "--scale", "--record", "--replay", "--validate"}) {
    if (word == name) return true;
  }
  return false;
}

// A recording named without an option (as a file manager passes it) is
// replayed; it is taken out of the words the options are parsed from.
std::vector<char*> TakeRecordingOperand(int argc, char** argv, StartOptions& options) {
  std::vector<char*> words(argv, argv + argc);
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string word = words[i];
    if (word == "--") {
      if (i + 2 == words.size()) {
        options.replay = words[i + 1];
        words.resize(i);
      }
      break;
    }
    if (TakesValue(word)) {
      ++i;
      continue;
    }
    if (word.empty() || word[0] == '-') continue;
    // A recording: a file that is there, or a name of one. Any other word is
    // left for the options' parser, which refuses it.
    struct stat status;
    const bool named = word.size() > 6 && word.compare(word.size() - 6, 6, ".emrec") == 0;
    if (!named && stat(words[i], &status) != 0) break;
    options.replay = words[i];
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  words.push_back(nullptr);
  return words;
}

}  // namespace

StartOptions ParseStartOptions(int argc, char** argv) {
  StartOptions options;
  if (argc <= 0 || argv == nullptr) return options;
  const CommandLine line = {ProgramName(), kOptions, PrintHelp};
  static std::vector<char*> words;
  words = TakeRecordingOperand(argc, argv, options);
  const char* operand = options.replay;
  argc = static_cast<int>(words.size()) - 1;
  argv = words.data();
  optind = 1;
  for (int option; (option = NextOption(line, argc, argv)) != -1;) {
    switch (option) {
      case kOptionDir: options.dir = optarg; break;
      case kFullscreen: options.fullscreen = 1; break;
      case kWindow: options.fullscreen = 0; break;
      case kScale: options.scale = ScaleValue(optarg); break;
      case kVisualClicks: options.visualClicks = 1; break;
      case kNoVisualClicks: options.visualClicks = 0; break;
      case kRecord:
        if (optarg[0] == '\0') CommandLineError(ProgramName(), "the file of '--record' is empty");
        options.record = optarg;
        break;
      case kNoRecord: options.noRecord = true; break;
      case kReplay:
      case kValidate:
        if (optarg[0] == '\0') CommandLineError(ProgramName(), "the recording's name is empty");
        if (options.replay != nullptr) CommandLineError(ProgramName(), "only one recording plays at a time");
        options.replay = optarg;
        options.validate = option == kValidate;
        break;
      default: break;
    }
  }
  if (operand != nullptr && options.replay != operand) {
    CommandLineError(ProgramName(), "only one recording plays at a time");
  }
  if (options.replay != nullptr && (options.record != nullptr || options.noRecord)) {
    CommandLineError(ProgramName(), "a replay records nothing: '--record' and '--no-record' go with play");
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
