// Start and end of the program in the page. The player's folder (/player,
// the current directory) is filled by files.js before main() runs: the
// player's own files from the browser's storage, the shipped art, and the
// shipped maps where the player has none.
#include <unistd.h>

#include <cstdio>

#include "machine/machine.h"
#include "platform/web/web_machine.h"

// The page has no command line: no folder, help, version or window choice
// to read, so the arguments are left alone.
void MachineStart(int, char**) {
  if (chdir("/player") != 0) std::perror("Echo Maze: the player's folder");
  TextModeStart();
  DisplayStart();
}

void MachineEndProgram(int exitCode) {
  SpeakerSilence();
  if (!DisplayInGraphics()) TextShowIfChanged(DisplayRefreshNow());
  std::fflush(stdout);
  std::fflush(stderr);
  web_files_check();
  web_program_end(exitCode);
  // The page stays: the last screen is shown, and the player's files can
  // still be uploaded and downloaded. The program sleeps from here on, waking
  // only to move a text screen's blink and cursor on.
  for (;;) {
    if (DisplayInGraphics() || !TextChangesWithTime()) {
      web_wait(1e9, 0);
      continue;
    }
    web_wait(DisplayNextRefreshMs() - NowMs(), 0);
    DisplayRefreshIfDue();
  }
}

void MachineReportFailure(const char* message) { web_report_failure(message); }

// The page's own Setup button opens setup.
const char* MachineSetupCommand() { return "setup"; }

size_t MachineLargestFreeBlock() {
  // The heap grows on demand up to the browser's limit for one page.
  return static_cast<size_t>(1) << 30;
}
