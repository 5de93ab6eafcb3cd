// The menu's keys: the two values and their bounds, and the keys that do
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "setup/menu.h"
#include "shared/config.h"
#include "tests/setup/setup_fixture.h"

namespace {

struct StepCase {
  int fileFrequency;  // -1: no configuration file
  int fileInterval;
  const char* keys;
  uint16_t frequency;
  uint16_t interval;
};

void PrintTo(const StepCase& step, std::ostream* stream) {
  *stream << step.fileFrequency << "/" << step.fileInterval << " \"" << step.keys << "\"";
}

// The bounds are tested before each step, so a value off the 25-grid can end
// one step beyond them, and stays there.
const StepCase kSteps[] = {
    {-1, 0, "Right*400", 9000, 1},
    {-1, 0, "Left*100", 100, 1},
    {-1, 0, "Right Right Left", 2025, 1},
    {-1, 0, "Down Right*150", 2000, 100},
    {-1, 0, "Down Right*5 Left*20", 2000, 1},
    {110, 1, "Left", 85, 1},
    {110, 1, "Left*3", 85, 1},
    {8990, 1, "Right", 9015, 1},
    {8990, 1, "Right*3", 9015, 1},
    {100, 1, "Left", 100, 1},
    {9000, 1, "Right", 9000, 1},
    {65535, 1, "Right", 65535, 1},
    {65535, 1, "Left", 65510, 1},
    {0, 0, "Left Down Left", 0, 0},
    {0, 0, "Right Down Right", 25, 1},
    {2000, 150, "Down Right", 2000, 150},
    {2000, 150, "Down Left", 2000, 149},
};

class MenuSteps : public SetupTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MenuSteps, ValuesStepWithinTheirBoundsAndShowBehindTheirTexts) {
  const StepCase& step = GetParam();
  if (step.fileFrequency >= 0) {
    WriteFileBytes("VESK.CFG", ConfigBytes(static_cast<uint16_t>(step.fileFrequency),
                                           static_cast<uint16_t>(step.fileInterval), 0x101));
  }
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(step.keys));
  EXPECT_EQ(step.frequency, gameConfig.beepFrequency);
  EXPECT_EQ(step.interval, gameConfig.beepInterval);

  std::string frequency = std::to_string(step.frequency);
  std::string interval = std::to_string(step.interval);
  EXPECT_EQ(frequency, TextAt(56, 9, CellCount(frequency)));
  EXPECT_EQ(' ', CharAt(56 + CellCount(frequency), 9));
  EXPECT_EQ(interval, TextAt(54, 10, CellCount(interval)));
  EXPECT_EQ(' ', CharAt(54 + CellCount(interval), 10));
}

INSTANTIATE_TEST_SUITE_P(Setup, MenuSteps, ::testing::ValuesIn(kSteps));

struct IdleCase {
  const char* before;  // reaches an item
  const char* keys;    // then these change nothing
};

void PrintTo(const IdleCase& idle, std::ostream* stream) {
  *stream << "\"" << idle.before << "\" then \"" << idle.keys << "\"";
}

const IdleCase kIdleKeys[] = {
    {"", "Esc*3"},
    {"", "Enter"},
    {"Down", "Enter Esc"},
    {"Down*2", "Left Right"},
    {"Down*3", "Left Right Esc"},
    {"Down*4", "Left Right"},
    {"Down*5", "Left Right Esc"},
    // The characters that share their codes with the arrows' scan codes.
    {"", "H P K M"},
    {"Down", "K M"},
    // Other keys, extended ones included.
    {"", "Space Tab q 7 F1 F10 Home End PgUp PgDn Ins Del Backspace"},
};

class MenuIdleKeys : public SetupTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(MenuIdleKeys, ChangeNeitherTheScreenNorTheSettings) {
  const IdleCase& idle = GetParam();
  WriteFileBytes("VESK.CFG", ConfigBytes(1234, 7, 0x103));
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(idle.before));
  const std::string screen = ScreenBytes();
  const uint16_t selection = menuSelection;

  SetUp();
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(idle.before) + " " + idle.keys));
  EXPECT_EQ(screen, ScreenBytes());
  EXPECT_EQ(selection, menuSelection);
  EXPECT_EQ(1234, gameConfig.beepFrequency);
  EXPECT_EQ(7, gameConfig.beepInterval);
  EXPECT_EQ(0x103, gameConfig.modeNumber);
  EXPECT_EQ(ConfigBytes(1234, 7, 0x103), ReadFileBytes("VESK.CFG"));
  EXPECT_EQ("VESK.CFG\n", DirectoryListing());
}

INSTANTIATE_TEST_SUITE_P(Setup, MenuIdleKeys, ::testing::ValuesIn(kIdleKeys));

}  // namespace
