// Writing what the display shows (frame buffer through the DAC) as a PNG.
#pragma once

#include <cstdint>

#include "platform/common/dac.h"

// false, with a line on standard error, when the file cannot be written.
bool WriteDisplayPng(const char* path, const uint8_t* frameBuffer, int32_t width,
                     int32_t height, const Dac& dac);
