// The display's refresh: 60 a second, counted on a timeline that starts when
// the machine starts. Every machine that paces numbers its refreshes by this
// one rule: refresh n begins at the first instant whose index is n, so a wait
// that ends at a refresh's deadline sees that refresh and not the one before.
#pragma once

#include <cstdint>

constexpr int64_t kRefreshHz = 60;

// A refresh timeline: its start, on a clock of unitsPerSecond units a second.
struct RefreshTimeline {
  int64_t start = 0;
  int64_t unitsPerSecond = 1000000000;
};

// The refresh under way at now: floor((now - start) * 60 / unitsPerSecond).
// Before the start it is refresh 0.
constexpr int64_t RefreshIndex(const RefreshTimeline& timeline, int64_t now) {
  if (now <= timeline.start) return 0;
  return (now - timeline.start) * kRefreshHz / timeline.unitsPerSecond;
}

// The first instant of refresh index: start + ceil(index * unitsPerSecond / 60).
constexpr int64_t RefreshDeadline(const RefreshTimeline& timeline, int64_t index) {
  if (index <= 0) return timeline.start;
  return timeline.start + (index * timeline.unitsPerSecond + kRefreshHz - 1) / kRefreshHz;
}
