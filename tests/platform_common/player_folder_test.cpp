// The first start's copies on a file system without hard links: the file
// layer's call table refuses link() (and renameat2's RENAME_NOREPLACE) as
// such file systems do, and each shipped file must still be put in place,
// never over a file that appeared meanwhile.
#include "platform/common/player_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "shared/file_calls.h"

namespace {

namespace fs = std::filesystem;

FileCalls calls;
int linkError = 0;       // what link() answers; 0: the kernel's link
int noReplaceError = 0;  // what the rename that does not replace answers; 0: the kernel's
std::string appearing;   // a name a player's file appears under just before the call
int linkCalls = 0;
int noReplaceCalls = 0;

void PlayerFileAppears() {
  if (appearing.empty()) return;
  std::ofstream(appearing) << "the player's";
  appearing.clear();
}

int RefusingLink(const char* from, const char* to) {
  ++linkCalls;
  PlayerFileAppears();
  if (linkError == 0) return link(from, to);
  errno = linkError;
  return -1;
}

int RefusingNoReplace(const char* from, const char* to) {
  ++noReplaceCalls;
  if (noReplaceError == 0) return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  errno = noReplaceError;
  return -1;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/echo-first-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "shipped");
    fs::create_directories(root / "player");
    for (const char* name : {"tex1.bmp", "map1.map", "VESK.CFG"}) {
      std::ofstream(root / "shipped" / name) << "shipped " << name;
    }
    calls = CurrentFileCalls();
    calls.link = RefusingLink;
    calls.renameNoReplace = RefusingNoReplace;
    UseFileCalls(&calls);
    linkError = noReplaceError = 0;
    linkCalls = noReplaceCalls = 0;
    appearing.clear();
  }
  void TearDown() override {
    UseFileCalls(nullptr);
    fs::remove_all(root);
  }
  bool Copy(std::string& error) {
    return CopyShippedFiles((root / "shipped").string(), (root / "player").string(), error);
  }
  fs::path root;
};

struct Refusal {
  const char* what;
  int link;       // link()'s answer
  int noReplace;  // then renameat2's; 0 where it works
};

const Refusal kRefusals[] = {
    {"no hard links (EPERM), rename without replacing works", EPERM, 0},
    {"EOPNOTSUPP", EOPNOTSUPP, 0},
    {"ENOSYS", ENOSYS, 0},
    {"EXDEV", EXDEV, 0},
    {"no hard links, nor a rename that does not replace (EINVAL)", EPERM, EINVAL},
    {"EOPNOTSUPP twice", EOPNOTSUPP, EOPNOTSUPP},
    {"ENOSYS twice", ENOSYS, ENOSYS},
};

TEST_F(FirstStart, EachShippedFileIsPutInPlaceWhereLinksAreRefused) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    fs::remove_all(root / "player");
    fs::create_directory(root / "player");
    std::ofstream(root / "player" / "vesk.cfg") << "the player's";  // in another case
    linkError = refusal.link;
    noReplaceError = refusal.noReplace;
    linkCalls = noReplaceCalls = 0;
    std::string error;
    ASSERT_TRUE(Copy(error)) << error;
    EXPECT_EQ(linkCalls, 2);
    EXPECT_EQ(noReplaceCalls, 2);
    EXPECT_EQ(Names(root / "player"), (std::set<std::string>{"map1.map", "tex1.bmp", "vesk.cfg"}));
    EXPECT_EQ(Read(root / "player" / "tex1.bmp"), "shipped tex1.bmp");
    EXPECT_EQ(Read(root / "player" / "map1.map"), "shipped map1.map");
    EXPECT_EQ(Read(root / "player" / "vesk.cfg"), "the player's");
  }
}

TEST_F(FirstStart, AFileThatAppearsMeanwhileIsNeverReplaced) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    fs::remove_all(root / "player");
    fs::create_directory(root / "player");
    linkError = refusal.link;
    noReplaceError = refusal.noReplace;
    // Between the look at the folder and the copy's placing.
    appearing = (root / "player" / "map1.map").string();
    std::string error;
    ASSERT_TRUE(Copy(error)) << error;
    EXPECT_EQ(Read(root / "player" / "map1.map"), "the player's");
    EXPECT_EQ(Read(root / "player" / "tex1.bmp"), "shipped tex1.bmp");
    EXPECT_EQ(Names(root / "player"), (std::set<std::string>{"VESK.CFG", "map1.map", "tex1.bmp"}));
  }
}

TEST_F(FirstStart, AnotherFailureIsReportedAndLeavesNoFile) {
  linkError = EACCES;  // not a file system without links: a real refusal
  std::string error;
  EXPECT_FALSE(Copy(error));
  EXPECT_NE(error.find("cannot copy"), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(noReplaceCalls, 0);
  EXPECT_TRUE(Names(root / "player").empty());
}

}  // namespace
