#include "shared/run_time_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sim/sim_machine.h"
#include "shared/files.h"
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

}  // namespace
