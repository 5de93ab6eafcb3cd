#include "machine/refresh.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct RefreshCase {
  const char* name;
  RefreshTimeline timeline;
  int64_t now;
  int64_t index;  // the refresh under way at now
};

constexpr int64_t kNs = 1000000000;
constexpr int64_t kUs = 1000000;

// The edges of refreshes on the clocks the machines pace with: nanoseconds
// (desktop, terminal), microseconds (browser) and the virtual machine's
// 600000 units, where a refresh is a whole 10000.
const RefreshCase kCases[] = {
    {"start", {0, kNs}, 0, 0},
    {"before the start", {500, kNs}, 0, 0},
    {"last instant of refresh 0", {0, kNs}, 16666666, 0},
    {"first instant of refresh 1", {0, kNs}, 16666667, 1},
    {"one second", {0, kNs}, kNs, 60},
    {"just before one second", {0, kNs}, kNs - 1, 59},
    {"a late start", {123456789, kNs}, 123456789 + 16666667, 1},
    {"a late start, one short", {123456789, kNs}, 123456789 + 16666666, 0},
    {"microseconds, refresh 1", {0, kUs}, 16667, 1},
    {"microseconds, one short", {0, kUs}, 16666, 0},
    {"virtual units, refresh 1", {0, 600000}, 10000, 1},
    {"virtual units, one short", {0, 600000}, 9999, 0},
    {"a day of nanoseconds", {0, kNs}, 86400 * kNs, 86400 * 60},
    {"a year of nanoseconds", {7, kNs}, 7 + 365 * 86400 * kNs, 365LL * 86400 * 60},
};

TEST(RefreshTest, TheIndexAtAnInstantFollowsTheEdges) {
  for (const RefreshCase& c : kCases) {
    EXPECT_EQ(RefreshIndex(c.timeline, c.now), c.index) << c.name;
  }
}

// A refresh's deadline is its first instant: the index there is the
// refresh itself, one unit earlier the refresh before.
TEST(RefreshTest, EachDeadlineIsTheFirstInstantOfItsRefresh) {
  const RefreshTimeline timelines[] = {{0, kNs}, {987654321, kNs}, {0, kUs}, {42, kUs},
                                       {0, 600000}};
  const int64_t indices[] = {1, 2, 3, 59, 60, 61, 119, 3600, 216000, 5184000};
  for (const RefreshTimeline& timeline : timelines) {
    for (int64_t index : indices) {
      const int64_t deadline = RefreshDeadline(timeline, index);
      EXPECT_EQ(RefreshIndex(timeline, deadline), index)
          << timeline.unitsPerSecond << " " << index;
      EXPECT_EQ(RefreshIndex(timeline, deadline - 1), index - 1)
          << timeline.unitsPerSecond << " " << index;
    }
  }
}

TEST(RefreshTest, DeadlinesNeverDriftFromTheStart) {
  const RefreshTimeline timeline = {1000, kNs};
  EXPECT_EQ(RefreshDeadline(timeline, 0), 1000);
  EXPECT_EQ(RefreshDeadline(timeline, -3), 1000);
  EXPECT_EQ(RefreshDeadline(timeline, 1), 1000 + 16666667);
  EXPECT_EQ(RefreshDeadline(timeline, 3), 1000 + 50000000);
  EXPECT_EQ(RefreshDeadline(timeline, 60 * 3600), 1000 + 3600 * kNs);
  EXPECT_EQ(RefreshDeadline({0, 600000}, 7), 70000);
}

}  // namespace
