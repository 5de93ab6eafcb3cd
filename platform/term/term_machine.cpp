// The machine for setup in a terminal: text memory shown through curses, keys
// from the terminal, the 60 Hz refresh and the clock from the system's
// clocks. Graphics, the DAC and the speaker are not there: setup uses none
// of them.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"
#include "platform/common/setup_command_line.h"
#include "platform/term/term_clock.h"
#include "platform/term/term_keys.h"
#include "platform/term/term_restore.h"
#include "platform/term/term_screen.h"
#include "platform/term/term_signals.h"
#include "platform/term/term_stderr.h"

namespace {

// How long one look for a key waits before the reader checks for signals
// and resizes again.
constexpr int kKeyPollMs = 50;

uint8_t textMemory[kTextBytes];
KeyboardInterrupt keyboardHandler = nullptr;
const char* failureReason = "";
bool started = false;

void ClearTextMemory() {
  for (int cell = 0; cell < kTextColumns * kTextRows; ++cell) {
    textMemory[cell * 2] = ' ';
    textMemory[cell * 2 + 1] = 0x07;
  }
}

void RestoreAtExit() { TermRestoreTerminal(); }

bool NextKey(int timeoutMs, uint16_t& key) {
  uint32_t input = 0;
  bool isKeyCode = false;
  TermInput got = TermReadInput(timeoutMs, input, isKeyCode);
  // Without its terminal the program cannot go on: it ends as on SIGHUP,
  // which the terminal going away normally brings.
  if (got == TermInput::kHungUp) TermEndBySignal(SIGHUP);
  if (got != TermInput::kInput) return false;
  int word = TermDecodeKey(input, isKeyCode);
  if (word < 0) return false;
  key = static_cast<uint16_t>(word);
  return true;
}

// An installed keyboard handler gets each key as its make and break codes.
void DeliverKeysToHandler() {
  uint16_t key = 0;
  while (keyboardHandler != nullptr && NextKey(0, key)) {
    uint8_t scanCode = TermScanCodeOf(key);
    if (scanCode == 0) continue;
    bool grey = TermIsGreyKey(key);
    if (grey) keyboardHandler(0xE0);
    keyboardHandler(scanCode);
    if (grey) keyboardHandler(0xE0);
    keyboardHandler(static_cast<uint8_t>(scanCode | 0x80));
  }
}

}  // namespace

void MachineStart(int argc, char** argv) {
  if (started) return;
  started = true;
  // The command line and the folder are settled before the screen is taken.
  StartSetupCommandLine(argc, argv);
  ClearTextMemory();
  TermSaveModes();
  // Before curses starts, so that curses leaves these signals to us.
  TermInstallSignalHandlers();
  const char* problem = "";
  if (!TermOpenScreen(problem)) {
    std::fprintf(stderr, "%s\n", problem);
    std::exit(1);
  }
  TermSaveResetStrings();
  std::atexit(RestoreAtExit);
  TermHoldStderr();
  TermStartClock();
  TermShowTextScreen(textMemory);
}

void MachineEndProgram(int exitCode) {
  // The screen as the program leaves it (setup clears it to grey on black):
  // a terminal without a screen of its own for programs keeps showing it,
  // and the menu must not stay behind under the shell's prompt.
  TermShowTextScreen(textMemory);
  TermRestoreTerminal();
  std::exit(exitCode);
}

void MachineReportFailure(const char*) {
  // The caller has written the message to standard error, which is held
  // while the screen is up: giving the terminal back now writes it out
  // below the restored shell screen, where it stays readable.
  TermRestoreTerminal();
}

// Setup itself: it never sends the player to setup.
const char* MachineSetupCommand() { return "echo-maze-setup"; }

bool MachineSetGraphicsMode(int32_t, int32_t) {
  failureReason = "graphics modes are not available in a terminal";
  return false;
}

const char* MachineFailureReason() { return failureReason; }

uint8_t* MachineFrameBuffer() { return nullptr; }

void MachineSetTextMode() { ClearTextMemory(); }

void MachineWaitRetrace() {
  TermActOnPendingSignal();
  TermSleepUntilNextRefresh();
  TermActOnPendingSignal();
  DeliverKeysToHandler();
  TermShowTextScreen(textMemory);
}

void MachineDacWriteIndex(uint8_t) {}
void MachineDacReadIndex(uint8_t) {}
void MachineDacWriteData(uint8_t) {}
uint8_t MachineDacReadData() { return 0; }

void MachineSetKeyboardHandler(KeyboardInterrupt handler) { keyboardHandler = handler; }

void MachineWaitForInterrupt() {
  TermActOnPendingSignal();
  TermSleepUntilNextTick();
  TermActOnPendingSignal();
  DeliverKeysToHandler();
  TermShowTextScreen(textMemory);
}

uint16_t MachineReadKey() {
  for (;;) {
    TermActOnPendingSignal();
    TermShowTextScreen(textMemory);
    uint16_t key = 0;
    // Keys typed while the terminal is too small to show the screen are
    // dropped: nobody can see what they would do.
    if (NextKey(kKeyPollMs, key) && TermScreenFits()) return key;
  }
}

void MachineSpeakerOn(uint16_t) {}
void MachineSpeakerOff() {}

int32_t MachineBiosTicks() { return TermBiosTicks(); }

void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  TermTimeOfDay(hours, minutes, seconds, hundredths);
}

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t) { TermSetCursorHidden(startLine >= 0x10); }

void MachineSetCursorPosition(int row, int column) { TermSetCursorPosition(row, column); }

size_t MachineLargestFreeBlock() { return size_t{1} << 30; }
