#include "platform/common/frame_changes.h"

#include <cstddef>
#include <cstring>

bool FindChangedRows(const uint8_t* frame, const uint8_t* shown, int width, int height, int& first,
                     int& last) {
  const size_t line = static_cast<size_t>(width);
  auto same = [&](int row) {
    const size_t at = static_cast<size_t>(row) * line;
    return std::memcmp(frame + at, shown + at, line) == 0;
  };
  first = 0;
  while (first < height && same(first)) ++first;
  if (first == height) {
    last = -1;
    return false;
  }
  last = height - 1;
  while (last > first && same(last)) --last;
  return true;
}
