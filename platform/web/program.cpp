// Start and end of the program in the page. The player's folder (/player,
// the current directory) is filled by files.js before main() runs: the
// player's own files from the browser's storage, the shipped art, and the
// shipped maps where the player has none. The game's page records its play
// or replays a recording (game_recording.cpp), whose end comes first in the
// program's end.
#include <unistd.h>

#include <cstdio>

#include "machine/machine.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

void (*gameStarts)() = nullptr;
int (*gameEnds)(int exitCode) = nullptr;

// The page has no command line: no folder, help, version or window choice
// to read, so the arguments are left alone.
void MachineStart(int, char**) {
  if (chdir("/player") != 0) std::perror("Echo Maze: the player's folder");
  ClockStart();
  TextModeStart();
  DisplayStart();
  if (gameStarts != nullptr) gameStarts();
}

void MachineEndProgram(int exitCode) {
  if (gameEnds != nullptr) exitCode = gameEnds(exitCode);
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
  return static_cast<size_t>(TapeValue(SeamEvent::kMemory, int64_t{1} << 30));
}
