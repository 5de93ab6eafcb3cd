// The graphics mode and the record of the active display.
#pragma once

#include <cstdint>

#include "shared/video_modes.h"

struct Screen {
  int32_t width;
  int32_t height;
  int32_t frameBytes;      // width * height
  uint8_t* frameBuffer;    // the machine's frame buffer; Present writes it
};

extern Screen screen;

// Sets the mode named by modeNumber and fills screen. A mode number that is
// not one of the five, or a display without a frame buffer, ends the program
// in text mode with a message and exit code 1.
void SetVideoMode(uint16_t modeNumber);

// Back to 80 x 25 text mode: the screen is cleared and the console's cursor
// stands at column 1, row 1.
void RestoreTextMode();
