#include "platform/term/term_restore.h"

#include <termios.h>
#include <unistd.h>

#include <curses.h>

#include <algorithm>
#include <cstring>

#include "platform/term/term_screen.h"
#include "platform/term/term_stderr.h"

namespace {

termios savedModes;
bool modesSaved = false;
char resetStrings[512];
size_t resetLength = 0;

void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is curses' answer for a capability that is not a string.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  size_t length = std::strlen(value);
  if (resetLength + length > sizeof resetStrings) return;
  std::copy_n(value, length, resetStrings + resetLength);  // bytes with a length, not a string
  resetLength += length;
}

}  // namespace

void TermSaveModes() { modesSaved = tcgetattr(STDOUT_FILENO, &savedModes) == 0; }

void TermSaveResetStrings() {
  resetLength = 0;
  AppendCapability("sgr0");   // colours and attributes off
  AppendCapability("cnorm");  // cursor shown
  AppendCapability("rmkx");   // keypad back to its normal codes
  AppendCapability("rmcup");  // the shell's screen back
}

void TermRestoreTerminal() {
  TermCloseScreen();
  TermReleaseStderr();
}

void TermRestoreTerminalFromSignal() {
  if (TermScreenIsOpen()) {
    size_t done = 0;
    while (done < resetLength) {
      ssize_t wrote = write(STDOUT_FILENO, resetStrings + done, resetLength - done);
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    if (modesSaved) tcsetattr(STDOUT_FILENO, TCSADRAIN, &savedModes);
  }
  TermReleaseStderr();
}
