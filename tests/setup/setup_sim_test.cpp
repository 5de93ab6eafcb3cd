// setup-sim from outside: its key script, its screen dumps, its ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/setup/setup_fixture.h"

namespace {

struct SimRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs setup-sim in the scratch directory with the script and options.
SimRun RunSetupSim(const TempDir& dir, const std::string& script, const std::string& options) {
  WriteFileBytes(dir.path() + "/.keys", script);
  const std::string command = std::string("'") + SETUP_SIM_PATH + "' --dir '" + dir.path() +
                              "' --script '" + dir.path() + "/.keys' " + options + " >'" +
                              dir.path() + "/.out' 2>'" + dir.path() + "/.err'";
  int status = std::system(command.c_str());
  SimRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir.path() + "/.out"),
             ReadFileBytes(dir.path() + "/.err")};
  std::remove((dir.path() + "/.keys").c_str());
  std::remove((dir.path() + "/.out").c_str());
  std::remove((dir.path() + "/.err").c_str());
  return run;
}

// Row (from 1) of the screen part and of the attribute part of the dump that
// follows the line "screen: label".
std::string DumpRow(const std::string& out, const std::string& label, int row, bool attributes) {
  size_t at = out.find("screen: " + label + "\n");
  if (at == std::string::npos) return "<no dump " + label + ">";
  at = out.find('\n', at) + 1;
  if (attributes) at = out.find("attributes:\n", at) + 12;
  for (int skip = 1; skip < row; ++skip) at = out.find('\n', at) + 1;
  return out.substr(at, out.find('\n', at) - at);
}

TEST(SetupSim, DumpsTheScreenWhereTheScriptAsksAndAtTheEnd) {
  TempDir dir;
  SimRun run = RunSetupSim(dir, "Down  # to the interval\ndump\nRight*3 Down*4 Enter\n", "");
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ(std::string("\xd0\x07\x04\x00\x01\x01", 6), ReadFileBytes("VESK.CFG"));

  std::string row10 = DumpRow(run.out, "after 1 keys", 10, false);
  EXPECT_NE(std::string::npos, row10.find("Odstępy między dźwiękami:1")) << row10;
  std::string bar;
  for (int cell = 0; cell < 37; ++cell) bar += "70";
  // Columns 21 to 61 of row 10: the window, the bar on 23 to 59.
  EXPECT_EQ("3030" + bar + "3030", DumpRow(run.out, "after 1 keys", 10, true).substr(40, 82));
  EXPECT_EQ(std::string(80, ' '), DumpRow(run.out, "end, exit code 0", 9, false));
}

TEST(SetupSim, EndsWithItsOwnCodeWhenTheScriptRunsOut) {
  TempDir dir;
  SimRun run = RunSetupSim(dir, "Down Down", "");
  EXPECT_EQ(90, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("key script ended")) << run.err;
  EXPECT_NE(std::string::npos, DumpRow(run.out, "end, exit code 90", 11, false).find("Generuj"));
  EXPECT_EQ("", DirectoryListing());
}

TEST(SetupSim, RejectsAnUnknownKeyName) {
  TempDir dir;
  SimRun run = RunSetupSim(dir, "Down\nJump", "");
  EXPECT_EQ(64, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("line 2: unknown key \"Jump\"")) << run.err;
}

TEST(SetupSim, NamesWhatIsWrongWithItsOptions) {
  struct Case {
    const char* options;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option --bogus"},  // last word: not taken for a missing value
      {"--bogus 3", "unknown option --bogus"},
      {"stray", "unknown option stray"},
      {"--seed", "missing value after --seed"},
      {"--seed 12x", "bad --seed"},
      {"--time 25:00:00", "bad --time"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SimRun run = RunSetupSim(dir, "Up Enter", c.options);
    EXPECT_EQ(64, run.exitCode) << c.options;
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << c.options << ": " << run.err;
    EXPECT_EQ("", DirectoryListing()) << c.options;
  }
}

TEST(SetupSim, AFixedSeedRepeatsTheMaps) {
  TempDir dir;
  const std::string generate = "Down*2 Enter Enter Up*3 Enter";
  ASSERT_EQ(0, RunSetupSim(dir, generate, "--seed 7").exitCode);
  const std::string first = ReadFileBytes("map1.map") + ReadFileBytes("map3.map");
  ASSERT_EQ(8192u, first.size());
  ASSERT_EQ(0, RunSetupSim(dir, generate, "--seed 7").exitCode);
  EXPECT_EQ(first, ReadFileBytes("map1.map") + ReadFileBytes("map3.map"));
  ASSERT_EQ(0, RunSetupSim(dir, generate, "--seed 8").exitCode);
  EXPECT_NE(first, ReadFileBytes("map1.map") + ReadFileBytes("map3.map"));
}

}  // namespace
