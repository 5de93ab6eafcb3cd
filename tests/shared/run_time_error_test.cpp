#include "shared/run_time_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sim/sim_machine.h"
#include "shared/files.h"
#include "shared/video_modes.h"
#include "tests/shared/stop_code.h"
#include "tests/shared/temp_dir.h"

namespace {

class RunTimeErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
  }
  TempDir dir;
};

std::string steps;
std::string failureSeenByStep;
void FirstStep() {
  steps += "first ";
  failureSeenByStep = SimLastFailure();
}
void SecondStep() { steps += "second "; }

TEST_F(RunTimeErrorTest, RegisteredStepsRunOnceEachInOrderBeforeTheReport) {
  AddRunTimeErrorCleanUp(FirstStep);
  AddRunTimeErrorCleanUp(SecondStep);
  AddRunTimeErrorCleanUp(FirstStep);  // already there
  steps.clear();
  EXPECT_EQ(StopCode([] { RunTimeError(101, "MAP1.MAP"); }), 101);
  EXPECT_EQ(steps, "first second ");
  EXPECT_EQ(failureSeenByStep, "");
  EXPECT_EQ(std::string(SimLastFailure()), "Runtime error 101: disk write error (MAP1.MAP)");
}

// A stop that comes from elsewhere while a write is under way (here a read
// past the end of another file) takes the write's temporary file with it.
TEST_F(RunTimeErrorTest, AStopDuringAWriteRemovesItsTemporaryFile) {
  WriteFileBytes("SHORT.DAT", "x");
  OutFile out;
  CreateOutFile(out, "SAVEGAME.SAV");
  WriteByte(out, 7);
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            2);
  InFile in;
  ASSERT_TRUE(OpenForReading(in, "SHORT.DAT"));
  EXPECT_EQ(StopCode([&] { ReadWord(in); }), 100);
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename(), "SHORT.DAT");
  }
  EXPECT_FALSE(FileExists("SAVEGAME.SAV"));
}

// The lines the loaders stop with, as the upload also gives them, cut to the
// room a caller has; no room at all leaves the buffer untouched.
struct LineCase {
  const char* name;
  void (*format)(char* line, size_t size);
  size_t room;
  const char* expected;
};

void ShortMap(char* line, size_t size) { FormatRunTimeError(100, "map2.map", line, size); }
void NoFile(char* line, size_t size) { FormatRunTimeError(2, nullptr, line, size); }
void EmptyFileName(char* line, size_t size) { FormatRunTimeError(5, "", line, size); }
void UnknownMode(char* line, size_t size) { FormatUnknownModeLine(0x10A, "setup", line, size); }

const LineCase kLineCases[] = {
    {"a file", ShortMap, 64, "Runtime error 100: read past end of file (map2.map)"},
    {"no file", NoFile, 64, "Runtime error 2: file not found"},
    {"an empty file name", EmptyFileName, 64, "Runtime error 5: access denied"},
    {"cut", ShortMap, 18, "Runtime error 100"},
    {"room for the end only", ShortMap, 1, ""},
    {"no room", ShortMap, 0, "untouched"},
    {"unknown mode", UnknownMode, 96, "Unknown screen mode 0x10A: choose a resolution in setup."},
    {"unknown mode, cut", UnknownMode, 20, "Unknown screen mode"},
    {"unknown mode, no room", UnknownMode, 0, "untouched"},
};

TEST(RunTimeErrorLineTest, EachLineIsCutToTheRoomGiven) {
  for (const LineCase& c : kLineCases) {
    char line[128] = "untouched";
    c.format(line, c.room);
    EXPECT_STREQ(line, c.expected) << c.name;
  }
}

}  // namespace
