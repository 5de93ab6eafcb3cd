// The BIOS tick count of the desktop and terminal machines over a day, from
// a wall clock this program sets: in the last tenth of a second before
// midnight the timer's rate would pass the day's 1573040 ticks.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "machine/machine.h"
#include "platform/term/term_clock.h"

namespace {

// The wall clock's reading, in nanoseconds since the epoch; 0 for the real one.
int64_t fakeRealtimeNs = 0;

}  // namespace

// Stands in for the C library's, for the machines' code linked into this
// program: the wall clock reads fakeRealtimeNs, every other clock is real.
// Its parameters cannot take the C library's names, which are reserved.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int clock_gettime(clockid_t clock, struct timespec* now) noexcept {
  if (clock == CLOCK_REALTIME && fakeRealtimeNs != 0) {
    now->tv_sec = static_cast<time_t>(fakeRealtimeNs / 1000000000);
    now->tv_nsec = static_cast<long>(fakeRealtimeNs % 1000000000);
    return 0;
  }
  return static_cast<int>(syscall(SYS_clock_gettime, clock, now));
}

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override { fakeRealtimeNs = 0; }
};

// 2026-12-26 00:00:00 UTC plus the given time of day.
void SetTimeOfDay(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kMidnight = 1798243200;
  fakeRealtimeNs = (kMidnight + seconds) * 1000000000 + nanoseconds;
}

TEST_F(ClockTest, TheTickCountStaysWithinTheDayUpToMidnight) {
  struct Case {
    int64_t seconds, nanoseconds;
    int32_t ticks;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 54900000, 0}, Case{0, 60000000, 1},
                        Case{3600, 0, 65543}, Case{86399, 900000000, 1573039},
                        Case{86399, 950000000, 1573039},
                        Case{86399, 999999999, 1573039}, Case{86400, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s " << c.nanoseconds << " ns");
    SetTimeOfDay(c.seconds, c.nanoseconds);
    EXPECT_EQ(MachineBiosTicks(), c.ticks) << "desktop";
    EXPECT_EQ(TermBiosTicks(), c.ticks) << "terminal";
  }
}

TEST_F(ClockTest, TheTimeOfDayIsTheWallClocks) {
  SetTimeOfDay(23 * 3600 + 59 * 60 + 50, 120000000);
  int h = 0, m = 0, s = 0, hundredths = 0;
  MachineTimeOfDay(h, m, s, hundredths);
  EXPECT_EQ((std::vector<int>{h, m, s, hundredths}), (std::vector<int>{23, 59, 50, 12}));
  TermTimeOfDay(h, m, s, hundredths);
  EXPECT_EQ((std::vector<int>{h, m, s, hundredths}), (std::vector<int>{23, 59, 50, 12}));
}

}  // namespace
