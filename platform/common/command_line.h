// What the programs' command lines share, in the conventions of GNU programs:
// a bad command line is one line naming the fault and a pointer to --help,
// with exit code 64 (a usage error, as sysexits.h numbers it).
#pragma once

#include <string>

constexpr int kUsageError = 64;

[[noreturn]] void CommandLineError(const char* program, const std::string& line);

struct option;

// For getopt_long's '?' (an unknown option, or a value given to an option
// that takes none) and ':' (a value missing), run with opterr = 0 and an
// option string starting with ':'.
[[noreturn]] void CommandLineRejected(const char* program, const struct option* options, int result,
                                      int argc, char** argv);

// Words that are not options, which neither program takes.
void CommandLineNoOperands(const char* program, int argc, char** argv);

// The command's name, as GNU programs name themselves in their messages:
// the last part of argv0 ("echo-maze" installed, "game" in the build tree),
// or fallback when there is none.
const char* CommandName(const char* argv0, const char* fallback);

// --version's line.
void PrintVersion(const char* program);

// The options both programs have, as the values their getopt_long tables
// give them.
enum CommonOption { kOptionDir = 1000, kOptionHelp, kOptionVersion };

struct CommandLine {
  const char* program;
  // getopt_long's table of the program's own options, ended by a null name;
  // --dir, --help and --version are added to it here.
  const struct option* options;
  void (*printHelp)();
};

// The next option of the program's own, or kOptionDir with a non-empty
// optarg, or -1 at the end. --help and --version are answered here (exit
// 0), and every fault (exit 64), including words that are not options.
int NextOption(const CommandLine& line, int argc, char** argv);

// Makes the player's folder (dir, or the default for null) the current
// directory; when it cannot, says why after the program's name on standard
// error and exits with code 1.
void EnterPlayerFolderOrExit(const char* program, const char* dir);
