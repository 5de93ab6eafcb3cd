// The temporary files' names and the sweep of those a killed program left:
// only names of exactly the programs' own form, only when no running program
// holds them, and a player's own hidden files never.
#include "shared/files_temp.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "shared/files.h"
#include "tests/shared/temp_dir.h"

namespace {

std::set<std::string> Names() {
  std::set<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TempNames, OnlyTheProgramsOwnFormIsATemporaryName) {
  struct Case {
    const char* name;
    bool temp;
  };
  const Case cases[] = {
      {".SAVEGAME.SAV.echo-maze-aB3dE9", true},
      {".map1.map.echo-maze-000000", true},
      {".settings.echo-maze-Zz9Zz9", true},
      // A player's own hidden files, and the names the programs once used.
      {".SAVEGAME.SAV.backup", false},
      {".savegame.sav.before", false},
      {".SAVEGAME.SAV.aB3dE9", false},
      {"settings.aB3dE9", false},
      // Near misses.
      {".SAVEGAME.SAV.ECHO-MAZE-aB3dE9", false},
      {".SAVEGAME.SAV.echo-maze-aB3dE", false},
      {".SAVEGAME.SAV.echo-maze-aB3dE9x", false},
      {".SAVEGAME.SAV.echo-maze-aB3-E9", false},
      {"SAVEGAME.SAV.echo-maze-aB3dE9", false},
      {"..echo-maze-aB3dE9", false},
      {".echo-maze-aB3dE9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTempName(c.name), c.temp) << c.name;
}

TEST(TempNames, ANewTemporaryFileIsLockedUntilItsWriterClosesIt) {
  TempDir dir;
  char temp[512];
  const int fd = CreateTempFile("sub/../VESK.CFG", 0666, temp, sizeof temp);
  ASSERT_LT(fd, 0);  // no folder "sub"
  const int made = CreateTempFile("VESK.CFG", 0666, temp, sizeof temp);
  ASSERT_GE(made, 0);
  EXPECT_TRUE(IsTempName(temp)) << temp;
  EXPECT_EQ(std::string(temp).rfind(".VESK.CFG.echo-maze-", 0), 0u) << temp;
  const int other = open(temp, O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(made);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);

  // The same beside a file in another folder.
  std::filesystem::create_directory("config");
  const int beside = CreateTempFile("config/settings", 0600, temp, sizeof temp);
  ASSERT_GE(beside, 0);
  EXPECT_EQ(std::string(temp).rfind("config/.settings.echo-maze-", 0), 0u) << temp;
  close(beside);
}

TEST(TempNames, TheSweepTakesOnlyLeftoversNoProgramHolds) {
  TempDir dir;
  const char* const kept[] = {".SAVEGAME.SAV.backup", ".savegame.sav.before",
                              ".SAVEGAME.SAV.aB3dE9", ".notes.txt.echo-maze"};
  for (const char* name : kept) WriteFileBytes(name, "the player's");
  WriteFileBytes(".SAVEGAME.SAV.echo-maze-aB3dE9", "left by a kill");
  WriteFileBytes(".map1.map.echo-maze-q1w2e3", "left by a kill");
  // Of the form, but not a regular file: never removed.
  ASSERT_EQ(mkdir(".map2.map.echo-maze-zzzzzz", 0700), 0);
  ASSERT_EQ(mkfifo(".map3.map.echo-maze-yyyyyy", 0600), 0);
  ASSERT_EQ(symlink("SAVEGAME.SAV", ".VESK.CFG.echo-maze-xxxxxx"), 0);
  // A write in progress in another process, however old its file looks.
  char inProgress[512];
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = CreateTempFile("VESK.CFG", 0666, inProgress, sizeof inProgress);
    if (write(ready[1], inProgress, sizeof inProgress) < 0 || fd < 0) _exit(1);
    pause();
    _exit(0);
  }
  ASSERT_EQ(read(ready[0], inProgress, sizeof inProgress), static_cast<ssize_t>(sizeof inProgress));
  struct timespec old[2] = {{0, 0}, {0, 0}};
  utimensat(AT_FDCWD, inProgress, old, 0);

  EXPECT_EQ(SweepTempFiles("."), 2);
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert({".map2.map.echo-maze-zzzzzz", ".map3.map.echo-maze-yyyyyy",
                   ".VESK.CFG.echo-maze-xxxxxx", inProgress});
  EXPECT_EQ(Names(), expected);
  for (const char* name : kept) EXPECT_EQ(ReadFileBytes(name), "the player's") << name;

  // Once its writer is gone, its file is a leftover like any other.
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(SweepTempFiles("."), 1);
  EXPECT_FALSE(FileExists(inProgress));
}

}  // namespace
