// game-sim: the real game logic on the sim, driven by a key script, with a
// per-frame trace, the speaker's events and pictures of the display.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/checkpoint.h"
#include "game/play/frame_loop.h"
#include "game/play/game_state.h"
#include "machine/machine.h"
#include "platform/common/seam_tape.h"
#include "platform/sim/sim_machine.h"
#include "shared/files_temp.h"
#include "shared/standard_streams.h"
#include "tools/game-sim/key_script.h"
#include "tools/game-sim/script_player.h"
#include "tools/game-sim/trace_log.h"

namespace {

// Turns the command line into one run of the game on the simulated machine. ParseOptions fills the
// file-wide options, and main then loads the recording, parses the key script and opens the trace
// before it changes directory. The sim settings, the hooks and the tape are all set up before
// MachineStart and RunGame. During the run the Observe functions pass refreshes, tick reads and
// finished frames on to the script player and the trace, and FinishLogs, registered as the end
// hook, closes the trace and writes the speaker log.
constexpr int kExitUsage = 64;
constexpr int kExitBadRecording = 65;
// ReadGameCheckpoint is handed to the tape as a plain function, so the build stops here if the
// game's and the tape's field counts ever part.
static_assert(kGameCheckpointFields == kCheckpointFields);

// One --picture request. The path is made absolute while parsing, so it still names the same place
// after --dir has been entered.
struct PictureOption {
  uint64_t retrace;
  std::string path;
};

// Output paths are stored absolute because --dir may change the directory before they are used.
// The replay path stays as typed, since main loads it before that change.
struct Options {
  std::string script;
  std::string tracePath;
  std::string speakerPath;
  std::string lastPicturePath;
  std::string directory;
  std::vector<PictureOption> pictures;
  int32_t startTicks = 0;
  int timeOfDay[4] = {0, 0, 0, 0};
  uint64_t maxRefreshes = kSimDefaultMaxRefreshes;
  // Tells an option that was not given from one given as 0; without it a request for 0 bytes would
  // be lost.
  bool largestFreeBlockSet = false;
  size_t largestFreeBlock = 0;
  bool failGraphics = false;
  std::string failReason;
  bool greyArrows = false;
  std::string recordPath;
  std::string replayPath;
  bool validate = false;
};

// Kept at file scope because the end hook receives only an exit code, and FinishLogs still needs
// the speaker path.
Options options;

// The whole text is one printf format, so a literal percent sign must be doubled. The arguments
// follow the order of the placeholders: the refresh limit, the two help texts, then the four exit
// codes.
void PrintHelp() {
  std::printf(
      "Usage: game-sim [OPTION]...\n"
      "Runs the game in the current directory on a virtual machine: the display\n"
      "refreshes every 1/60 s of virtual time, keys come from a script, nothing\n"
      "waits on a real clock. Prints what the game prints and exits with its code.\n"
      "\n"
      "Options:\n"
      "  --script FILE          key script from FILE ('-' for standard input)\n"
      "  --keys TEXT            key script given inline (';' separates lines);\n"
      "                         follows --script when both are given\n"
      "  --trace FILE           one line per pass of the frame loop:\n"
      "                           pass retrace frameCount level playerX playerY\n"
      "                           exactX exactY speed direction beepPeriod speaker\n"
      "                         frameCount is the count after the pass (frames\n"
      "                         completed); doubles are printed with %%.17g\n"
      "  --speaker FILE         every change of the speaker:\n"
      "                           retrace units seconds on|off frequency divisor\n"
      "                         (units: 1/600000 s; divisor: the timer's,\n"
      "                         1193046 div f, at most 65535; frequency: the\n"
      "                         tone heard, 1193182 / divisor, rounded to the\n"
      "                         nearest Hz; both 0 when off)\n"
      "  --picture N:FILE       PNG of the display at refresh N (repeatable);\n"
      "                         skipped with a note when the display is in text mode\n"
      "  --last-picture FILE    PNG of the display when the game leaves graphics\n"
      "                         mode, or ends while in it\n"
      "  --dir DIR              run the game in DIR (output paths stay relative to\n"
      "                         the directory game-sim was started in)\n"
      "  --start-ticks N        BIOS tick count at virtual time 0 (default 0); the\n"
      "                         count restarts at 1573040 (midnight)\n"
      "  --time-of-day H:M:S[.hh]  clock time at virtual time 0 (default 0:0:0)\n"
      "  --max-refreshes N      end the run after N refreshes (default %llu, one\n"
      "                         hour of virtual time; 0 no limit)\n"
      "  --largest-free-block N what the allocator reports as its largest free\n"
      "                         block, in bytes (default 1 GiB)\n"
      "  --fail-graphics REASON the graphics mode cannot be set\n"
      "  --grey-arrows          send arrows and the cursor block as grey keys (E0h)\n"
      "  --record FILE          record the run into FILE (docs/recording.md)\n"
      "  --replay FILE          play the recording FILE instead of a key script;\n"
      "                         --trace, --speaker and the pictures apply; exit\n"
      "                         code 0 when every checkpoint matched, 1 at the\n"
      "                         first that differs\n"
      "  --validate FILE        replay FILE and print its summary\n"
      "  --help                 this text\n"
      "\n"
      "%s"
      "\nKey names:\n%s"
      "\nExit codes: the game's own (0, 1, run-time error numbers); %d when the\n"
      "program waits for a key and the script has none left; %d when the refresh\n"
      "limit is reached; %d for a bad option or script; %d for a file that is\n"
      "not a readable recording.\n"
      "\nExample:\n"
      "  game-sim --trace t.txt --keys '@112 tap Space; play press Right;\n"
      "           frame:21 release Right; +30 tap Esc'\n",
      static_cast<unsigned long long>(kSimDefaultMaxRefreshes), KeyScriptHelp(), KeyNamesHelp(),
      kSimExitScriptEnded, kSimExitRefreshLimit, kExitUsage, kExitBadRecording);
}

// Being noreturn, it lets callers carry on without an else: code after a failed check may rely on
// the check having passed.
[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "game-sim: %s (try --help)\n", message.c_str());
  std::exit(kExitUsage);
}

// Accepts decimal text that strtoull reads to its very end, so "12a" and "0x10" fail. errno is
// cleared first because strtoull sets it on overflow but does not reset it on success. Text
// starting with a minus is refused, as strtoull would wrap "-1" to the largest value. The value
// may be overwritten even when the result is false.
bool ParseUnsigned(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0' && text[0] != '-';
}

// Puts the current directory in front without tidying the result: in /work, "../t.txt" becomes
// "/work/../t.txt". It must run before main enters --dir. An empty path stays empty, which keeps
// its meaning of "not asked for".
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(path);
    if (!file) Usage("cannot read script " + path);
    text << file.rdbuf();
  }
  return text.str();
}

// Works in two passes: the first splits --option=VALUE into two words, so the second has only one
// form to handle, an option followed by its value.
void ParseOptions(int argc, char** argv) {
  std::string keysText;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    // --option=VALUE as well as --option VALUE.
    std::string word = argv[i];
    // Only the first equals sign splits, so --trace=a=b yields "--trace" and "a=b".
    const size_t equals = word.find('=');
    if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
      words.push_back(word.substr(0, equals));
      words.push_back(word.substr(equals + 1));
    } else {
      words.push_back(word);
    }
  }
  // The program's name first, so that the words keep their numbers.
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  pointers.push_back(argv[0]);
  // These pointers lead into the strings held by words, so words must not grow or change from here
  // on.
  for (std::string& word : words) pointers.push_back(word.data());
  argc = static_cast<int>(pointers.size());
  argv = pointers.data();
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintHelp();
      std::exit(0);
    }
    if (option == "--grey-arrows") {
      options.greyArrows = true;
      continue;
    }
    // The options that take no value were dealt with above, so a last word reaching this point is
    // either short of its value or unknown; the message covers both.
    if (i + 1 >= argc) Usage("option " + option + " needs a value or is unknown");
    const char* value = argv[++i];
    unsigned long long number = 0;
    if (option == "--script") {
      // The added newline keeps the last line of one script from running into the first line of
      // the next.
      options.script += ReadWholeFile(value) + "\n";
    } else if (option == "--keys") {
      keysText += std::string(value) + "\n";
    } else if (option == "--trace") {
      options.tracePath = Absolute(value);
    } else if (option == "--speaker") {
      options.speakerPath = Absolute(value);
    } else if (option == "--last-picture") {
      options.lastPicturePath = Absolute(value);
    } else if (option == "--picture") {
      // The first colon ends the number, so the file name may itself hold colons: "60:a:b.png"
      // means refresh 60 and the file "a:b.png".
      const char* colon = std::strchr(value, ':');
      if (colon == nullptr || colon[1] == '\0' ||
          !ParseUnsigned(std::string(value, colon).c_str(), number)) {
        Usage("--picture takes N:FILE");
      }
      options.pictures.push_back(PictureOption{number, Absolute(colon + 1)});
    } else if (option == "--dir") {
      options.directory = value;
    } else if (option == "--start-ticks") {
      if (!ParseUnsigned(value, number) || number >= kBiosTicksPerDay) {
        Usage("--start-ticks takes 0 to 1573039");
      }
      options.startTicks = static_cast<int32_t>(number);
    } else if (option == "--time-of-day") {
      int h = 0, m = 0, s = 0, hs = 0;
      char tail = 0;
      // The count of fields read decides: 3 for "12:30:05", 4 for "12:30:05.25", and 5 for
      // "12:30:05.25x", where the extra character lands in tail and the value is refused.
      // Hundredths are read as a whole number, so ".5" gives 5, not 50.
      int got = std::sscanf(value, "%d:%d:%d.%d%c", &h, &m, &s, &hs, &tail);
      if (got < 3 || got > 4 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 ||
          hs < 0 || hs > 99) {
        Usage("--time-of-day takes H:M:S or H:M:S.hh");
      }
      options.timeOfDay[0] = h;
      options.timeOfDay[1] = m;
      options.timeOfDay[2] = s;
      options.timeOfDay[3] = hs;
    } else if (option == "--max-refreshes") {
      if (!ParseUnsigned(value, number)) Usage("--max-refreshes takes a number");
      options.maxRefreshes = number;
    } else if (option == "--largest-free-block") {
      if (!ParseUnsigned(value, number)) Usage("--largest-free-block takes a number");
      options.largestFreeBlockSet = true;
      options.largestFreeBlock = static_cast<size_t>(number);
    } else if (option == "--record") {
      options.recordPath = Absolute(value);
    } else if (option == "--replay" || option == "--validate") {
      options.replayPath = value;
      options.validate = option == "--validate";
    } else if (option == "--fail-graphics") {
      options.failGraphics = true;
      options.failReason = value;
    } else {
      Usage("unknown option " + option);
    }
  }
  // Inline keys are gathered apart and joined last, so they follow the script files whatever the
  // order of the options.
  options.script += keysText;
  // This check waits until every word is read, because the two options may come in either order.
  if (!options.recordPath.empty() && !options.replayPath.empty()) {
    Usage("--record does not go with --replay or --validate");
  }
}

// The trace line is written before the script hears of the new frame count, so it comes ahead of
// whatever the script does in answer.
void ObserveFrame() {
  WriteTraceLine();
  ScriptFramesCompleted(gameState.frameCount);
}

// The game reads the tick count first when its frame loop begins.
void ObserveTickRead() { ScriptPlayBegins(); }

void ObserveRefresh(uint64_t retrace) { ScriptRefresh(retrace); }

void FinishLogs(int exitCode) {
  CloseTrace();
  int unreached = ScriptFirstUnreachedLine();
  // An unreached line is reported only when the script ran out or the refresh limit ended the run.
  // A game that ends by itself may leave lines unused without a note; 0 means there is none.
  if ((exitCode == kSimExitScriptEnded || exitCode == kSimExitRefreshLimit) && unreached != 0) {
    std::fprintf(stderr, "game-sim: the moment of script line %d never came\n", unreached);
  }
  // Failing to write the log prints a message but leaves the exit code as it was.
  if (!options.speakerPath.empty() && !WriteSpeakerLog(options.speakerPath.c_str())) {
    std::fprintf(stderr, "game-sim: cannot write %s\n", options.speakerPath.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  StartStandardStreams("game-sim");
  ParseOptions(argc, argv);

  TapeSetStateReader(ReadGameCheckpoint);
  if (!options.replayPath.empty()) {
    std::string reason;
    // Loaded ahead of the chdir below, so a relative path counts from the directory game-sim was
    // started in.
    if (!TapeLoadFile(options.replayPath.c_str(), reason)) {
      std::fprintf(stderr, "game-sim: %s: %s\n", options.replayPath.c_str(), reason.c_str());
      return kExitBadRecording;
    }
  }

  std::vector<ScriptLine> lines;
  std::string error;
  // A script error ends the program before the trace file is opened.
  if (!ParseKeyScript(options.script, options.greyArrows, lines, error)) {
    Usage("key script, " + error);
  }
  if (!options.tracePath.empty() && !OpenTrace(options.tracePath.c_str())) {
    Usage("cannot write " + options.tracePath);
  }
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
    Usage("cannot enter " + options.directory);
  }
  // As the programs do at their start: the temporary files a killed run
  // left in its folder go.
  SweepTempFiles(".");

  SimSetMaxRefreshes(options.maxRefreshes);
  SimSetStartTicks(options.startTicks);
  SimSetStartTimeOfDay(options.timeOfDay[0], options.timeOfDay[1], options.timeOfDay[2],
                       options.timeOfDay[3]);
  if (options.largestFreeBlockSet) SimSetLargestFreeBlock(options.largestFreeBlock);
  if (options.failGraphics) SimFailGraphicsMode(options.failReason.c_str());
  for (const PictureOption& picture : options.pictures) {
    SimRequestPicture(picture.retrace, picture.path.c_str());
  }
  if (!options.lastPicturePath.empty()) SimRequestLastPicture(options.lastPicturePath.c_str());
  SimSetEndHook(FinishLogs);
  SimSetRefreshHook(ObserveRefresh);
  SimSetTickReadHook(ObserveTickRead);
  frameObserver = ObserveFrame;
  StartScript(lines);

  if (!options.recordPath.empty()) {
    TapeStartRecording("sim");
    TapeSetOutput(options.recordPath);
  }
  // The unlimited setting below replaces the one made from --max-refreshes, which therefore has no
  // effect on a replay. Recording and replaying cannot both be active, as ParseOptions refuses the
  // pair.
  if (!options.replayPath.empty()) {
    // The recording bounds the run.
    SimSetMaxRefreshes(0);
    TapeStartReplay(options.validate);
  }

  // The settings, hooks and tape above have to be in place by now, since the machine starts here
  // and the game runs straight after.
  MachineStart(0, nullptr);
  RunGame();
}
