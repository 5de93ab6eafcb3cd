#include "game/play/beeper.h"
#include "game/play/game_state.h"
#include "platform/sim/sim_machine.h"
#include "shared/config.h"
#include "tests/game_play/play_fixture.h"

namespace {

using BeeperTest = PlayTest;

struct PeriodCase {
  const char* name;
  int columns, rows;  // cells between the player and the exit
  uint16_t interval;
  uint16_t period;
};

class BeeperPeriodTest : public BeeperTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(BeeperPeriodTest, PeriodIsRoundedTileDistanceTimesIntervalIn16Bits) {
  const PeriodCase& c = GetParam();
  gameConfig.beepInterval = c.interval;
  gameState.playerX = 0;
  gameState.playerY = 0;
  gameState.exitX = static_cast<int16_t>(c.columns * 32);
  gameState.exitY = static_cast<int16_t>(c.rows * 32);
  gameState.frameCount = 0;
  StepBeeper();
  EXPECT_EQ(gameState.beepPeriod, c.period);
  // Frame 0 is a multiple of every period: it clicks unless the period is 0.
  EXPECT_EQ(SimSpeakerIsOn(), c.period != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, BeeperPeriodTest,
    ::testing::Values(PeriodCase{"OnTheExit", 0, 0, 1, 0}, PeriodCase{"OneColumn", 1, 0, 1, 1},
                      PeriodCase{"OneRow", 0, 1, 1, 1}, PeriodCase{"Diagonal", 1, 1, 1, 1},
                      PeriodCase{"TwoByOne", 2, 1, 1, 2}, PeriodCase{"ThreeByFour", 3, 4, 1, 5},
                      PeriodCase{"AcrossTheWorld", 63, 63, 1, 89},
                      PeriodCase{"IntervalScales", 3, 4, 7, 35},
                      PeriodCase{"ProductWraps", 2, 0, 32768, 0},
                      PeriodCase{"ProductWrapsToARemainder", 3, 0, 32768, 32768},
                      PeriodCase{"IntervalZero", 40, 10, 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BeeperTest, CellsComeFromTheTopLeftCornerAndTruncateTowardZero) {
  gameState.exitX = 0;
  gameState.exitY = 64;
  gameState.playerX = -1;  // column 0, not -1
  gameState.playerY = 95;  // row 2: half in the exit's row, counted from the corner
  StepBeeper();
  EXPECT_EQ(gameState.beepPeriod, 0);
  gameState.playerY = 96;
  StepBeeper();
  EXPECT_EQ(gameState.beepPeriod, 1);
}

TEST_F(BeeperTest, ClicksFallOnMultiplesOfTheGlobalFrameCount) {
  gameConfig.beepFrequency = 2000;
  gameState.exitX = 5 * 32;  // five tiles away: period 5
  for (int32_t frame = 0; frame < 12; ++frame) {
    gameState.frameCount = frame;
    StepBeeper();
    EXPECT_EQ(SimSpeakerIsOn(), frame % 5 == 0) << "frame " << frame;
    SpeakerOff();
  }
  EXPECT_EQ(SimSpeakerFrequency(), 0);
}

TEST_F(BeeperTest, ClickPlaysTheConfiguredFrequencyAndZeroIsSilence) {
  gameConfig.beepFrequency = 1000;
  StartClick();
  EXPECT_TRUE(SimSpeakerIsOn());
  EXPECT_EQ(SimSpeakerFrequency(), SimQuantisedFrequency(1000));
  SpeakerOff();
  EXPECT_FALSE(SimSpeakerIsOn());

  gameConfig.beepFrequency = 0;
  gameState.exitX = 32;
  StepBeeper();
  EXPECT_EQ(gameState.beepPeriod, 1);
  EXPECT_FALSE(SimSpeakerIsOn());
}

}  // namespace
