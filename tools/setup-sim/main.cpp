// setup-sim: the real setup logic on the sim, keys from a script, the text
// screen dumped with its attributes where the script asks and at the end.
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

#include "platform/sim/sim_machine.h"
#include "setup/random.h"
#include "setup/run_setup.h"
#include "shared/files_temp.h"
#include "shared/standard_streams.h"
#include "tools/setup-sim/key_script.h"
#include "tools/setup-sim/screen_dump.h"

namespace {

constexpr int kExitUsage = 64;

struct Options {
  std::string script;
  bool haveScript = false;
  bool seedGiven = false;
  uint64_t seed = 0;
  int timeOfDay[4] = {0, 0, 0, 0};
  std::string directory;
  std::string outPath;
};

// What the key-read hook needs: the dump marks and where the output goes.
std::vector<size_t> dumpPoints;  // dump before the key with this index
size_t nextDump = 0;
size_t keyCount = 0;
std::FILE* output = stdout;

void PrintHelp() {
  std::printf(
      "Usage: setup-sim [options]\n"
      "Runs setup's own logic on the sim (a virtual text screen and keyboard) in the\n"
      "current directory: it reads vesk.cfg and writes VESK.CFG and map1.map to\n"
      "map3.map there, as setup does.\n"
      "\n"
      "Options:\n"
      "  --script FILE    read the key script from FILE ('-' for standard input)\n"
      "  --keys TEXT      the key script itself, e.g. --keys \"Down Down Enter dump Esc\"\n"
      "  --seed N         seed the random generator with N instead of the time of day\n"
      "  --time H:M:S[.C] the sim's time of day at the start (default 0:0:0.00); without\n"
      "                   --seed the generator is seeded from it, so runs repeat too\n"
      "  --dir DIR        run in DIR instead of the current directory\n"
      "  --out FILE       write the screen dumps to FILE instead of standard output\n"
      "  --help           this text\n"
      "\n"
      "%s"
      "\n"
      "Screen dump (at every 'dump' and once at the end):\n"
      "  screen: LABEL      LABEL is \"after N keys\" or \"end, exit code N\"\n"
      "  25 lines           the 80 characters of each row, code page 852 shown as UTF-8\n"
      "  attributes:\n"
      "  25 lines           the 80 attributes of each row, two hex digits per cell\n"
      "                     (foreground bits 0-3, background bits 4-6, blink bit 7)\n"
      "\n"
      "Exit code: setup's own (0 from both exits, the run-time error number after an\n"
      "input/output error, e.g. 5 or 100), %d when the script ran out while setup\n"
      "waited for a key (the sim says so on standard error), %d for bad usage.\n",
      KeyScriptHelp(), kSimExitScriptEnded, kExitUsage);
}

bool ParseTimeOfDay(const char* text, int (&parts)[4]) {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  int fields = std::sscanf(text, "%d:%d:%d.%d", &hours, &minutes, &seconds, &hundredths);
  if (fields < 3) return false;
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
      hundredths < 0 || hundredths > 99) {
    return false;
  }
  parts[0] = hours;
  parts[1] = minutes;
  parts[2] = seconds;
  parts[3] = hundredths;
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  if (path == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

int Usage(const char* message) {
  std::fprintf(stderr, "setup-sim: %s (see --help)\n", message);
  return kExitUsage;
}

bool TakesValue(const std::string& option) {
  constexpr const char* kValueOptions[] = {"--script", "--keys", "--seed",
                                           "--time",   "--dir",  "--out"};
  for (const char* known : kValueOptions) {
    if (option == known) return true;
  }
  return false;
}

int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      PrintHelp();
      std::exit(0);
    }
    // Named before its value is looked for: a stray word is not an option
    // that merely lacks one.
    if (!TakesValue(option)) return Usage(("unknown option " + option).c_str());
    if (i + 1 >= argc) return Usage(("missing value after " + option).c_str());
    const char* value = argv[++i];
    if (option == "--script") {
      if (!ReadWholeFile(value, options.script)) {
        std::fprintf(stderr, "setup-sim: cannot read %s: %s\n", value, std::strerror(errno));
        return kExitUsage;
      }
      options.haveScript = true;
    } else if (option == "--keys") {
      options.script = value;
      options.haveScript = true;
    } else if (option == "--seed") {
      char* end = nullptr;
      errno = 0;
      options.seed = std::strtoull(value, &end, 0);
      if (*value == '\0' || *end != '\0' || errno != 0) return Usage("bad --seed");
      options.seedGiven = true;
    } else if (option == "--time") {
      if (!ParseTimeOfDay(value, options.timeOfDay)) return Usage("bad --time");
    } else if (option == "--dir") {
      options.directory = value;
    } else {
      options.outPath = value;
    }
  }
  return 0;
}

void DumpDueScreens() {
  size_t taken = keyCount - SimPendingBiosKeys();
  while (nextDump < dumpPoints.size() && dumpPoints[nextDump] <= taken) {
    char label[48];
    std::snprintf(label, sizeof label, "after %zu keys", dumpPoints[nextDump]);
    WriteScreenDump(output, SimTextMemory(), label);
    ++nextDump;
  }
}

}  // namespace

int main(int argc, char** argv) {
  StartStandardStreams("setup-sim");
  Options options;
  if (int failed = ParseOptions(argc, argv, options); failed != 0) return failed;

  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(options.script, steps, error)) {
    std::fprintf(stderr, "setup-sim: key script %s\n", error.c_str());
    return kExitUsage;
  }
  if (!options.outPath.empty()) {
    output = std::fopen(options.outPath.c_str(), "w");
    if (output == nullptr) {
      std::fprintf(stderr, "setup-sim: cannot write %s: %s\n", options.outPath.c_str(),
                   std::strerror(errno));
      return kExitUsage;
    }
  }
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
    std::fprintf(stderr, "setup-sim: cannot enter %s: %s\n", options.directory.c_str(),
                 std::strerror(errno));
    return kExitUsage;
  }
  // As the programs do at their start: the temporary files a killed run
  // left in its folder go.
  SweepTempFiles(".");

  SimReset();
  SimSetEndThrows(true);
  SimSetStartTimeOfDay(options.timeOfDay[0], options.timeOfDay[1], options.timeOfDay[2],
                       options.timeOfDay[3]);
  for (const ScriptStep& step : steps) {
    if (step.dump) {
      dumpPoints.push_back(keyCount);
    } else {
      SimQueueBiosKey(step.key);
      ++keyCount;
    }
  }
  SimSetKeyReadHook(DumpDueScreens);
  if (options.seedGiven) FixRandomSeed(options.seed);

  int exitCode = 0;
  try {
    MachineStart(0, nullptr);
    RunSetup();
  } catch (const SimProgramEnded& ended) {
    exitCode = ended.code;
  }
  // Dumps asked for after the last key that setup read before it ended.
  nextDump = dumpPoints.size();
  char label[48];
  std::snprintf(label, sizeof label, "end, exit code %d", exitCode);
  WriteScreenDump(output, SimTextMemory(), label);
  if (output != stdout) std::fclose(output);
  return exitCode;
}
