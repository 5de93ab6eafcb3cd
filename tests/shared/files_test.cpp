#include "shared/files.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/sim/sim_machine.h"
#include "tests/shared/stop_code.h"
#include "tests/shared/temp_dir.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
  }
  TempDir dir;
};

bool OnlyEntriesAre(std::initializer_list<std::string> names) {
  size_t count = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) {
    ++count;
    bool known = false;
    for (auto& name : names) known = known || entry.path().filename() == name;
    if (!known) return false;
  }
  return count == names.size();
}

mode_t ModeOf(const char* name) {
  struct stat status;
  return stat(name, &status) == 0 ? status.st_mode & 07777 : 0;
}

// Writes "new!" to name through the file layer; the stop code, or 0.
int WriteNew(const char* name) {
  static OutFile file;
  static const char* target;
  target = name;
  return StopCode([] {
    CreateOutFile(file, target);
    WriteBytes(file, "new!", 4);
    CloseOutFile(file);
    throw SimProgramEnded{0};
  });
}

// Names that are not regular files, each made in the current directory.
struct OddFile {
  const char* kind;
  std::function<bool(const char*)> make;
};

bool MakeSocket(const char* name) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
  const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return made;
}

const OddFile kOddFiles[] = {
    {"FIFO", [](const char* name) { return mkfifo(name, 0666) == 0; }},
    {"socket", MakeSocket},
    {"link to /dev/zero", [](const char* name) { return symlink("/dev/zero", name) == 0; }},
    {"link to a FIFO",
     [](const char* name) { return mkfifo("fifo", 0666) == 0 && symlink("fifo", name) == 0; }},
    {"directory", [](const char* name) { return mkdir(name, 0777) == 0; }},
};

TEST_F(FilesTest, NamesMatchWithoutRegardToCaseAndAnExactMatchWins) {
  WriteFileBytes("MAP1.MAP", "A");
  char found[kFileNameBytes];
  ASSERT_TRUE(FindFileName("map1.map", found, sizeof found));
  EXPECT_STREQ("MAP1.MAP", found);

  WriteFileBytes("map1.map", "B");
  ASSERT_TRUE(FindFileName("map1.map", found, sizeof found));
  EXPECT_STREQ("map1.map", found);
  EXPECT_FALSE(FindFileName("map2.map", found, sizeof found));
}

TEST_F(FilesTest, AReadOnlyOrMissingFileCannotBeOpenedForReading) {
  WriteFileBytes("a.bin", "xyz");
  WriteFileBytes("b.bin", "xyz");
  chmod("b.bin", 0444);
  std::filesystem::create_directory("c.bin");
  InFile file;
  EXPECT_TRUE(OpenForReading(file, "A.BIN"));
  CloseInFile(file);
  EXPECT_FALSE(OpenForReading(file, "b.bin"));
  EXPECT_FALSE(OpenForReading(file, "c.bin"));
  EXPECT_FALSE(OpenForReading(file, "missing.bin"));
}

TEST_F(FilesTest, ANameThatIsNotARegularFileIsMissingToReadAndAccessDeniedToWrite) {
  // A blocking open of a FIFO would wait for a writer forever: the alarm
  // ends the test instead.
  alarm(20);
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.kind);
    ASSERT_TRUE(odd.make("SAVEGAME.SAV"));
    InFile file;
    EXPECT_FALSE(OpenForReading(file, "savegame.sav"));
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(WriteNew("SAVEGAME.SAV"), 5);
    struct stat status;
    ASSERT_EQ(lstat("SAVEGAME.SAV", &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode));  // left as it was
    std::filesystem::remove("SAVEGAME.SAV");
    std::filesystem::remove("fifo");
    EXPECT_TRUE(OnlyEntriesAre({}));
  }
  alarm(0);
}

TEST_F(FilesTest, ANewFileGets0666LessTheUmask) {
  const mode_t previous = umask(0);
  for (mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}, mode_t{000}}) {
    SCOPED_TRACE(mask);
    umask(mask);
    EXPECT_EQ(WriteNew("VESK.CFG"), 0);
    EXPECT_EQ(ModeOf("VESK.CFG"), 0666 & ~mask);
    std::filesystem::remove("VESK.CFG");
  }
  umask(previous);
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissionBitsButNoSetuidSetgidOrSticky) {
  struct Case {
    mode_t before, after;
  };
  const mode_t previous = umask(077);  // a replace does not go by the umask
  for (const Case& c : {Case{0644, 0644}, Case{0600, 0600}, Case{0666, 0666}, Case{0640, 0640},
                        Case{0664, 0664}, Case{0755, 0755}, Case{0200, 0200}, Case{04755, 0755},
                        Case{02775, 0775}, Case{01777, 0777}, Case{06666, 0666}}) {
    SCOPED_TRACE(c.before);
    WriteFileBytes("map1.map", "old");
    ASSERT_EQ(chmod("map1.map", c.before), 0);
    EXPECT_EQ(WriteNew("map1.map"), 0);
    EXPECT_EQ(ModeOf("map1.map"), c.after);
    EXPECT_EQ("new!", ReadFileBytes("map1.map"));
    std::filesystem::remove("map1.map");
  }
  umask(previous);
}

TEST_F(FilesTest, ALinkIsReplacedByARegularFileAndItsTargetIsNeverWritten) {
  WriteFileBytes("target", "old");
  chmod("target", 0640);
  ASSERT_EQ(symlink("target", "VESK.CFG"), 0);
  ASSERT_EQ(link("target", "hard"), 0);
  EXPECT_EQ(WriteNew("VESK.CFG"), 0);
  struct stat status;
  ASSERT_EQ(lstat("VESK.CFG", &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0640u);  // the bits of the file it led to
  EXPECT_EQ("new!", ReadFileBytes("VESK.CFG"));
  EXPECT_EQ("old", ReadFileBytes("target"));
  EXPECT_EQ("old", ReadFileBytes("hard"));
  // A link that leads nowhere is replaced like a missing file.
  ASSERT_EQ(symlink("nowhere", "map2.map"), 0);
  EXPECT_EQ(WriteNew("map2.map"), 0);
  EXPECT_EQ("new!", ReadFileBytes("map2.map"));
  EXPECT_FALSE(FileExists("nowhere"));
}

// Runs step as the user nobody in the current directory, which nobody owns;
// its exit code, or -1. Only root can switch users.
int AsNobody(const std::function<int()>& step) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return -1;
  if (chown(".", nobody->pw_uid, nobody->pw_gid) != 0) return -1;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
        setuid(nobody->pw_uid) != 0) {
      _exit(126);
    }
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(FilesTest, ARootOwned0644FileInAUsersFolderIsReadOnlyForThatUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of root's and to become nobody";
  if (getpwnam("nobody") == nullptr) GTEST_SKIP() << "no user nobody";
  WriteFileBytes("SAVEGAME.SAV", "old");
  chmod("SAVEGAME.SAV", 0644);
  WriteFileBytes("mine.map", "own");  // the user's own file, for contrast
  const passwd* nobody = getpwnam("nobody");
  ASSERT_EQ(chown("mine.map", nobody->pw_uid, nobody->pw_gid), 0);
  chmod(".", 0755);
  EXPECT_EQ(AsNobody([] {
              InFile file;
              if (OpenForReading(file, "SAVEGAME.SAV")) return 10;  // read-only: not openable
              if (!OpenForReading(file, "mine.map")) return 11;
              CloseInFile(file);
              SimSetEndThrows(true);
              if (WriteNew("SAVEGAME.SAV") != 5) return 12;
              if (WriteNew("mine.map") != 0) return 13;
              return 0;
            }),
            0);
  EXPECT_EQ("old", ReadFileBytes("SAVEGAME.SAV"));
  struct stat status;
  ASSERT_EQ(stat("SAVEGAME.SAV", &status), 0);
  EXPECT_EQ(status.st_uid, 0u);
  EXPECT_EQ("new!", ReadFileBytes("mine.map"));
  EXPECT_TRUE(OnlyEntriesAre({"SAVEGAME.SAV", "mine.map"}));
}

TEST_F(FilesTest, ReadsLittleEndianWordsAndStopsWithError100PastTheEnd) {
  WriteFileBytes("w.bin", std::string("\x34\x12\x07", 3));
  static InFile file;
  ASSERT_TRUE(OpenForReading(file, "w.bin"));
  EXPECT_EQ(0x1234, ReadWord(file));
  EXPECT_EQ(100, StopCode([] { ReadWord(file); }));
}

TEST_F(FilesTest, AWrittenFileReplacesTheOldOneUnderItsOwnSpelling) {
  WriteFileBytes("VESK.CFG", "old");
  OutFile file;
  CreateOutFile(file, "vesk.cfg");
  WriteBytes(file, "new!", 4);
  CloseOutFile(file);
  EXPECT_EQ("new!", ReadFileBytes("VESK.CFG"));
  EXPECT_TRUE(OnlyEntriesAre({"VESK.CFG"}));
}

TEST_F(FilesTest, AReadOnlyTargetStopsTheFirstWriteWithError5AndStaysWhole) {
  WriteFileBytes("SAVEGAME.SAV", "old");
  chmod("SAVEGAME.SAV", 0444);
  static OutFile file;
  CreateOutFile(file, "SAVEGAME.SAV");  // not reported yet
  EXPECT_EQ(5, StopCode([] { WriteByte(file, 1); }));
  EXPECT_EQ("old", ReadFileBytes("SAVEGAME.SAV"));
  EXPECT_TRUE(OnlyEntriesAre({"SAVEGAME.SAV"}));
  EXPECT_NE(std::string(SimLastFailure()).find("Runtime error 5"), std::string::npos);
}

TEST_F(FilesTest, ADirectoryThatCannotBeWrittenStopsWithError5) {
  if (geteuid() == 0) {
    // Root writes anywhere; a read-only directory is the same fault as a
    // read-only file for root, which the test above covers.
    GTEST_SKIP() << "directory permissions do not bind root";
  }
  chmod(".", 0555);
  static OutFile file;
  CreateOutFile(file, "VESK.CFG");
  EXPECT_EQ(5, StopCode([] { WriteByte(file, 1); }));
  chmod(".", 0755);
}

TEST_F(FilesTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
  WriteFileBytes("map1.map", std::string(4096, '\1'));
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = {100, old.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  static OutFile file;
  CreateOutFile(file, "map1.map");
  static std::string cells(4096, '\0');
  int code = StopCode([] { WriteBytes(file, cells.data(), cells.size()); });
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(101, code);
  EXPECT_EQ(std::string(4096, '\1'), ReadFileBytes("map1.map"));
  EXPECT_TRUE(OnlyEntriesAre({"map1.map"}));
}

}  // namespace
