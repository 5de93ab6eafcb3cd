#include "shared/video_modes.h"

#include <cstdio>

void FormatUnknownModeLine(uint16_t modeNumber, const char* setupCommand, char* line,
                           size_t size) {
  if (size == 0) return;
  std::snprintf(line, size, "Unknown screen mode 0x%X: choose a resolution in %s.",
                static_cast<unsigned>(modeNumber), setupCommand);
}
