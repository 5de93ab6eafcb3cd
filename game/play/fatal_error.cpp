#include "game/play/fatal_error.h"

#include <cstdio>
#include <cstring>

#include "game/display/screen.h"
#include "machine/machine.h"
#include "shared/console.h"

namespace {

[[noreturn]] void ShowFatalError(const char* message, const char* fileName) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", message);
  RestoreTextMode();
  ConsoleSetBackground(1);
  ConsoleSetForeground(7);
  for (int column = 0; column < kTextColumns; ++column) ConsoleWriteChar(' ');
  ConsoleGoto(40 - static_cast<int>(std::strlen(text)) / 2, 1);
  ConsoleWrite(text);
  char report[320];
  std::snprintf(report, sizeof report, "%s", text);
  if (fileName != nullptr) {
    // The blue row does not say which file; a player needs to know.
    ConsoleSetBackground(0);
    ConsoleGoto(1, 2);
    ConsoleWrite("Cannot open ");
    ConsoleWrite(fileName);
    ConsoleWrite(" in the game's directory.");
    std::snprintf(report, sizeof report, "%s (%s)", text, fileName);
  }
  MachineReportFailure(report);
  // Start-up did not get the game going: that is not a success.
  MachineEndProgram(1);
}

}  // namespace

void FatalError(const char* message) { ShowFatalError(message, nullptr); }

void FatalErrorForFile(const char* message, const char* fileName) {
  ShowFatalError(message, fileName);
}
