// The play statistics printed at the end.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kTitleBanner[] = "Echo Maze";

// The three lines after the banner, each without a line end, into buffers of
// at least 80 bytes.
void FormatFramesLine(int32_t frameCount, char* line, size_t lineBytes);
void FormatTimeLine(int32_t startTicks, int32_t endTicks, char* line, size_t lineBytes);
void FormatRateLine(int32_t frameCount, int32_t startTicks, int32_t endTicks, char* line,
                    size_t lineBytes);

// The banner and the three lines on the text console, each ending its row.
void PrintStatistics(int32_t frameCount, int32_t startTicks, int32_t endTicks);
