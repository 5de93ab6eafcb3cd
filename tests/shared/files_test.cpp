#include "shared/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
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
#include <vector>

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

// A step of a read: seek to offset (seek >= 0 or < -1), or read count bytes.
struct ReadStep {
  long seek;
  size_t count;
};
constexpr long kRead = -1;

// The reads of the file layer against reads of exactly the bytes asked for,
// straight from the file: the same bytes, the stop at the same step with the
// same number.
struct ReadCase {
  const char* what;
  size_t fileBytes;
  std::vector<ReadStep> steps;
};

// What a step sequence gives: the bytes read (up to the stop, partial block
// included) and the step that stopped with its code, or -1.
struct ReadOutcome {
  std::string bytes;
  int stoppedAt = -1;
  int code = 0;
};

ReadOutcome ReadThroughLayer(const ReadCase& c) {
  static InFile file;
  static std::string block;
  ReadOutcome outcome;
  if (!OpenForReading(file, "r.bin")) ADD_FAILURE() << "cannot open";
  for (size_t i = 0; i < c.steps.size(); ++i) {
    static ReadStep step;
    step = c.steps[i];
    block.assign(step.count, '\0');
    const int code = StopCode([] {
      if (step.seek == kRead) {
        ReadBytes(file, block.data(), step.count);
      } else {
        SeekTo(file, step.seek);
      }
    });
    if (step.seek == kRead) outcome.bytes += block;
    if (code != -1) {
      outcome.stoppedAt = static_cast<int>(i);
      outcome.code = code;
      close(file.fd);
      return outcome;
    }
  }
  CloseInFile(file);
  return outcome;
}

// Reading exactly what is asked, one call after another: the layer without
// read-ahead.
ReadOutcome ReadExactly(const ReadCase& c) {
  ReadOutcome outcome;
  const int fd = open("r.bin", O_RDONLY);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const ReadStep step = c.steps[i];
    if (step.seek != kRead) {
      if (lseek(fd, step.seek, SEEK_SET) < 0) {
        outcome.stoppedAt = static_cast<int>(i);
        outcome.code = DosErrorForRead(errno);
        break;
      }
      continue;
    }
    std::string block(step.count, '\0');
    size_t done = 0;
    while (done < step.count) {
      const ssize_t got = read(fd, block.data() + done, step.count - done);
      if (got <= 0) {
        outcome.stoppedAt = static_cast<int>(i);
        outcome.code = got < 0 ? DosErrorForRead(errno) : 100;
        break;
      }
      done += static_cast<size_t>(got);
    }
    outcome.bytes += block;
    if (outcome.stoppedAt >= 0) break;
  }
  close(fd);
  return outcome;
}

TEST_F(FilesTest, ReadAheadGivesTheBytesAndTheStopsOfExactReads) {
  const size_t K = kReadAheadBytes;
  const ReadCase cases[] = {
      {"words to the end and one past", 6, {{kRead, 2}, {kRead, 2}, {kRead, 2}, {kRead, 2}}},
      {"a word cut in half", 3, {{kRead, 2}, {kRead, 2}}},
      {"an empty file", 0, {{kRead, 1}}},
      {"a header then rows, the seek inside what was read ahead", 1078 + 3 * 40,
       {{kRead, 1078}, {1078, 0}, {kRead, 40}, {kRead, 40}, {kRead, 40}, {kRead, 40}}},
      {"rows that end inside the last one", 1078 + 100, {{kRead, 1078}, {1078, 0}, {kRead, 64}, {kRead, 64}}},
      {"rows across several read-aheads", 1078 + 5000,
       {{kRead, 1078}, {1078, 0}, {kRead, 1000}, {kRead, 1000}, {kRead, 1000}, {kRead, 1000},
        {kRead, 1000}, {kRead, 1000}}},
      {"a seek to the very end of what was read", 10, {{kRead, 4}, {10, 0}, {kRead, 1}}},
      {"a seek back inside what was read", 10, {{kRead, 8}, {2, 0}, {kRead, 8}, {kRead, 1}}},
      {"a seek past the end of the file", 10, {{kRead, 2}, {50, 0}, {kRead, 1}}},
      {"a seek beyond what was read ahead", 3 * K, {{kRead, 10}, {long(2 * K), 0}, {kRead, K}, {kRead, 1}}},
      {"a seek before the start", 10, {{kRead, 2}, {-5, 0}, {kRead, 1}}},
      {"a whole map and nothing behind it", K, {{kRead, K}, {kRead, 1}}},
      {"a whole map from a file one byte short", K - 1, {{kRead, K}}},
      {"a block larger than the read-ahead after a few bytes", 3 * K, {{kRead, 3}, {kRead, 2 * K}, {kRead, K}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string contents(c.fileBytes, '\0');
    for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 7 + i / 251);
    WriteFileBytes("r.bin", contents);
    const ReadOutcome layer = ReadThroughLayer(c);
    const ReadOutcome exact = ReadExactly(c);
    EXPECT_EQ(exact.stoppedAt, layer.stoppedAt);
    EXPECT_EQ(exact.code, layer.code);
    EXPECT_TRUE(exact.bytes == layer.bytes);
  }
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
