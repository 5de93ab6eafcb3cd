#include <string>

#include "game/play/statistics.h"
#include "tests/game_play/play_fixture.h"

namespace {

std::string FramesLine(int32_t frames) {
  char line[80];
  FormatFramesLine(frames, line, sizeof line);
  return line;
}

std::string TimeLine(int32_t start, int32_t end) {
  char line[80];
  FormatTimeLine(start, end, line, sizeof line);
  return line;
}

std::string RateLine(int32_t frames, int32_t start, int32_t end) {
  char line[80];
  FormatRateLine(frames, start, end, line, sizeof line);
  return line;
}

TEST(StatisticsTest, FramesLine) {
  EXPECT_EQ(FramesLine(500), "500 frames");
  EXPECT_EQ(FramesLine(0), "0 frames");
  EXPECT_EQ(FramesLine(1234), "1234 frames");
}

struct TimeCase {
  int32_t start, end;
  const char* line;
};

class StatisticsTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StatisticsTimeTest, TimeLineUsesTheFixedTickLengths) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(TimeLine(c.start, c.end), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, StatisticsTimeTest,
    ::testing::Values(TimeCase{0, 100, "You played 5 seconds."},
                      TimeCase{0, 1092, "You played 59 seconds."},
                      TimeCase{0, 1093, "You played 1 minutes and 0 seconds."},
                      TimeCase{0, 65520, "You played 59 minutes and 59 seconds."},
                      TimeCase{0, 70000, "You played 64 minutes and 6 seconds."},
                      TimeCase{5000, 5000, "You played 0 seconds."},
                      TimeCase{1500000, 1573039, "You played 66 minutes and 53 seconds."},
                      // Across midnight the count restarts after 1573040 ticks.
                      TimeCase{1573039, 0, "You played 0 seconds."},
                      TimeCase{1572857, 91, "You played 15 seconds."},
                      TimeCase{1000, 400, "You played 1439 minutes and 57 seconds."},
                      TimeCase{1, 0, "You played 1440 minutes and 30 seconds."}));

TEST(StatisticsTest, AcrossMidnightBothLinesCountTheTicksOverTheRestart) {
  // 23:59:50 to 00:00:05: 183 ticks before the restart, 91 after.
  EXPECT_EQ(TimeLine(1572857, 91), TimeLine(0, 274));
  EXPECT_EQ(RateLine(600, 1572857, 91), RateLine(600, 0, 274));
  EXPECT_EQ(RateLine(600, 1573039, 0), RateLine(600, 0, 1));
}

struct RateCase {
  int32_t frames, start, end;
  const char* line;
};

class StatisticsRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(StatisticsRateTest, RateIsFramesPerSecondRounded) {
  const RateCase& c = GetParam();
  EXPECT_EQ(RateLine(c.frames, c.start, c.end), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, StatisticsRateTest,
    ::testing::Values(RateCase{500, 0, 100, "91 fps"},
                      RateCase{0, 0, 100, "0 fps"},
                      RateCase{60, 0, 1, "1092 fps"},
                      RateCase{3276, 0, 1000, "60 fps"},
                      RateCase{2147483647, 0, 1, "39084203048 fps"}));

TEST(StatisticsTest, UnderOneTickTheRateLineSaysSoInsteadOfDividingByZero) {
  const std::string line = RateLine(3, 777, 777);
  EXPECT_EQ(line, "frame rate not measured (under one tick of play)");
  EXPECT_EQ(RateLine(0, 0, 0), line);
}

}  // namespace
