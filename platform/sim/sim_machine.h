// Control of the sim, the deterministic virtual machine behind
// machine/machine.h: tests and headless tools set it up, feed it keys and
// look at what the program did to it.
//
// Virtual time belongs to the machine. The display refreshes every 1/60 s of
// virtual time whether or not the program waits; refresh n (the "retrace
// number") starts at n / 60 s, refresh 0 being the start. Time moves only
// when the program waits:
//   MachineWaitRetrace       to the start of the next refresh;
//   MachineWaitForInterrupt  to the next scheduled key byte or the next timer
//                            tick (18.2065 per second), whichever is first;
//   MachineReadKey           by 1 ms, taking the next queued BIOS key.
// Key bytes scheduled for a refresh are handed to the installed keyboard
// handler, in the order they were queued, once time has reached the start of
// that refresh (bytes with no handler installed are lost, as on the PC).
//
// A program that waits for a key when none is left (MachineWaitForInterrupt
// with no key byte scheduled, MachineReadKey with no BIOS key queued) ends
// the run with kSimExitScriptEnded; a run longer than the refresh limit ends
// with kSimExitRefreshLimit. Both print one line on standard error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.h"
#include "platform/common/dac.h"
#include "platform/sim/sim_clock.h"

// Exit codes of the sim's own ends of a run.
constexpr int kSimExitScriptEnded = 90;  // the program waited for a key, none was left
constexpr int kSimExitRefreshLimit = 91; // more refreshes than the limit
constexpr uint64_t kSimDefaultMaxRefreshes = 216000;  // one hour of virtual time

// Thrown by MachineEndProgram (and the sim's own ends) instead of exiting the
// process, when SimSetEndThrows(true).
struct SimProgramEnded {
  int code;
};

// A change of the speaker: on with the timer's divisor (the tone heard is
// 1193182 / divisor Hz, machine/timer_tone.h), or off (0), at the
// refresh and the exact time it happened.
struct SimSpeakerEvent {
  uint64_t retrace;
  int64_t units;        // virtual time, kSimUnitsPerSecond per second
  uint32_t frequency;   // the tone heard, rounded to the nearest Hz; 0 off
  uint32_t divisor;     // the timer's divisor; 0 off
};

// ---- the whole machine ----------------------------------------------------

// A fresh machine: virtual time 0, text mode with text memory all zero, DAC
// all zero, no frame buffer, no handler, no scripted keys, no pictures, no
// hooks, default settings. The end mode (SimSetEndThrows) is kept.
void SimReset();

// false (the default): MachineEndProgram exits the process.
// true: it throws SimProgramEnded instead (for in-process tests); the text
// screen is then not printed.
void SimSetEndThrows(bool throws);

// Called with the exit code at every end of the run, before anything is
// printed or the process exits (tools flush their logs here).
void SimSetEndHook(void (*hook)(int exitCode));

// Called at every refresh the virtual time crosses, with its number, after
// the pictures of that refresh have been taken.
void SimSetRefreshHook(void (*hook)(uint64_t retrace));

// Called at every read of the BIOS tick count, before it is read (the game
// reads it first when play begins).
void SimSetTickReadHook(void (*hook)());

// Called at every MachineReadKey, before a key is taken or the run ends for
// want of one (setup-sim shows the screen there).
void SimSetKeyReadHook(void (*hook)());

// The refresh limit; 0 means none.
void SimSetMaxRefreshes(uint64_t maxRefreshes);

// A copy of the whole machine, the frame buffer's contents included, to come
// back to (the key-stream fuzz target returns to the state after start-up
// before every input). The end mode is not part of it.
struct SimSnapshot;
SimSnapshot* SimSaveSnapshot();
// Puts the machine back as saved. The frame buffer keeps its address when the
// machine still has one of the saved size (MachineFrameBuffer() tells).
void SimRestoreSnapshot(const SimSnapshot& snapshot);
void SimFreeSnapshot(SimSnapshot* snapshot);

// ---- keys -------------------------------------------------------------------

// Schedules one byte of the keyboard controller for the start of refresh
// atRetrace. Bytes for the same refresh keep the order they were queued in;
// a byte for a refresh already past is delivered at the next wait.
void SimQueueKeyByte(uint64_t atRetrace, uint8_t byte);
size_t SimPendingKeyBytes();
// Delivers now the bytes whose refresh has come, as interrupts arriving at
// this moment (tools call it between two frames of the game).
void SimDeliverDueKeyBytes();
// While true, a wait for a key with no byte scheduled lets time run on
// instead of ending the run: more bytes will be queued (the automatic repeat
// of a held key, for example).
void SimSetKeysStillComing(bool coming);
// Queues a key for MachineReadKey: (scan code << 8) | character code.
void SimQueueBiosKey(uint16_t key);
size_t SimPendingBiosKeys();
KeyboardInterrupt SimKeyboardHandler();

// ---- time -------------------------------------------------------------------

uint64_t SimRetraceCount();   // refreshes crossed so far
int64_t SimVirtualUnits();
double SimVirtualSeconds();
void SimSetStartTicks(int32_t ticks);  // BIOS tick count at virtual time 0
void SimSetStartTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// ---- display ----------------------------------------------------------------

const Dac& SimDac();
// The frame buffer of the last graphics mode set (kept after the return to
// text mode), or null.
const uint8_t* SimFrameBuffer();
int32_t SimWidth();
int32_t SimHeight();
bool SimInGraphicsMode();
bool SimGraphicsShown();  // a graphics mode was set at some point
int SimGraphicsModeSets();
// Makes MachineSetGraphicsMode fail with this reason; null makes it succeed
// again.
void SimFailGraphicsMode(const char* reason);
const uint8_t* SimTextMemory();
uint8_t SimCursorStart();
uint8_t SimCursorEnd();
// Where the console last put the cursor, counted from 1.
int SimCursorRow();
int SimCursorColumn();

// Pictures (PNG, frame buffer through the DAC, 8 bits per component). A
// picture requested for a refresh is taken when time crosses that refresh;
// one requested for a refresh in text mode is skipped (reported on standard
// error). The last picture is taken when the program leaves graphics mode,
// or at its end while still in graphics mode.
void SimRequestPicture(uint64_t retrace, const char* path);
void SimRequestLastPicture(const char* path);
// Writes the current frame buffer through the current DAC now; false when
// there is none or the file cannot be written.
bool SimWritePicture(const char* path);

// ---- speaker, memory, failures ---------------------------------------------

size_t SimSpeakerEventCount();
SimSpeakerEvent SimSpeakerEventAt(size_t index);
bool SimSpeakerIsOn();
uint32_t SimSpeakerFrequency();
// The tone the timer plays for a requested frequency, rounded to the nearest
// Hz (0 for 0).
uint32_t SimQuantisedFrequency(uint16_t frequency);

void SimSetLargestFreeBlock(size_t bytes);

// The last message of MachineReportFailure, "" when none.
const char* SimLastFailure();
