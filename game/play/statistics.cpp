#include "game/play/statistics.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "machine/bios_ticks.h"
#include "shared/console.h"

namespace {

// One tick as the statistics have always counted it, not as 1/18.2.
constexpr double kSecondsPerTick = 0.054945054;
constexpr double kMinutesPerTick = 0.00091575;
constexpr int kLineBytes = 96;

// Play across midnight ends below its start: the day's ticks are added back.
int64_t ElapsedTicks(int32_t startTicks, int32_t endTicks) {
  int64_t elapsed = static_cast<int64_t>(endTicks) - startTicks;
  if (endTicks < startTicks) elapsed += kBiosTicksPerDay;
  return elapsed;
}

void WriteLine(const char* text) {
  ConsoleWrite(text);
  ConsoleNewLine();
}

}  // namespace

void FormatFramesLine(int32_t frameCount, char* line, size_t lineBytes) {
  std::snprintf(line, lineBytes, "%" PRId32 " frames", frameCount);
}

void FormatTimeLine(int32_t startTicks, int32_t endTicks, char* line, size_t lineBytes) {
  const int64_t e = ElapsedTicks(startTicks, endTicks);
  const auto seconds = static_cast<int64_t>(static_cast<double>(e) * kSecondsPerTick);
  if (seconds > 59) {
    const auto minutes = static_cast<int64_t>(static_cast<double>(e) * kMinutesPerTick);
    std::snprintf(line, lineBytes, "You played %" PRId64 " minutes and %" PRId64 " seconds.",
                  minutes, seconds % 60);
  } else {
    std::snprintf(line, lineBytes, "You played %" PRId64 " seconds.", seconds);
  }
}

void FormatRateLine(int32_t frameCount, int32_t startTicks, int32_t endTicks, char* line,
                    size_t lineBytes) {
  const int64_t e = ElapsedTicks(startTicks, endTicks);
  if (e == 0) {
    // Play ended within its first tick: there is no time to divide by.
    std::snprintf(line, lineBytes, "frame rate not measured (under one tick of play)");
    return;
  }
  const double seconds = static_cast<double>(e) * kSecondsPerTick;
  const long long rate = std::llround(static_cast<double>(frameCount) / seconds);
  std::snprintf(line, lineBytes, "%lld fps", rate);
}

void PrintStatistics(int32_t frameCount, int32_t startTicks, int32_t endTicks) {
  char line[kLineBytes];
  WriteLine(kTitleBanner);
  FormatFramesLine(frameCount, line, sizeof line);
  WriteLine(line);
  FormatTimeLine(startTicks, endTicks, line, sizeof line);
  WriteLine(line);
  FormatRateLine(frameCount, startTicks, endTicks, line, sizeof line);
  WriteLine(line);
}
