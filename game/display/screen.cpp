#include "game/display/screen.h"

#include <cstdio>

#include "machine/machine.h"
#include "shared/console.h"

Screen screen = {};

namespace {

// Writes one line on the text console and tells the machine why we stop.
[[noreturn]] void StopInTextMode(const char* line, const char* detail) {
  ConsoleWrite(line);
  ConsoleNewLine();
  char report[256];
  if (detail != nullptr && detail[0] != '\0') {
    ConsoleWrite(detail);
    ConsoleNewLine();
    std::snprintf(report, sizeof report, "%s: %s", line, detail);
  } else {
    std::snprintf(report, sizeof report, "%s", line);
  }
  MachineReportFailure(report);
  MachineEndProgram(1);
}

}  // namespace

void SetVideoMode(uint16_t modeNumber) {
  // The configuration file is read unchecked, so a hand-made one can name a
  // mode we do not know. Rather than guess a resolution, stop while the
  // screen is still text and tell the player where to fix it.
  const VideoMode* mode = FindVideoMode(modeNumber);
  if (mode == nullptr) {
    char line[96];
    FormatUnknownModeLine(modeNumber, MachineSetupCommand(), line, sizeof line);
    StopInTextMode(line, nullptr);
  }

  if (!MachineSetGraphicsMode(mode->width, mode->height)) {
    StopInTextMode("Lineal frame buffer not supprorted", MachineFailureReason());
  }

  screen.width = mode->width;
  screen.height = mode->height;
  screen.frameBytes = mode->width * mode->height;
  screen.frameBuffer = MachineFrameBuffer();
}

void RestoreTextMode() {
  MachineSetTextMode();
  ConsoleGoto(1, 1);
}
