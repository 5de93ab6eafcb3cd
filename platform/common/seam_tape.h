// Recording and replay at the seam between the logic and the machine.
//
// Recording: a machine passes everything it hands the logic through here
// (key bytes as they go to the handler, the end of every wait with its
// refresh, clock readings, the memory figure, the graphics mode's result),
// and the file layer's opens come here through its hooks. The tape keeps it
// all, with a checkpoint of the program's state every 60 refreshes, and
// writes the recording when the program ends.
//
// Replay: the tape hands the logic back what was recorded, in the same
// order, and checks the logic asks for the same things and reaches the same
// checkpoints. The file layer works on a directory in memory that holds, at
// every open, what the recording says that open found: the player's files
// are neither read nor written. Pictures are read from the current
// directory, which is only read, and compared with the recorded hash.
//
// The tape has nothing of a particular machine: the sim, the desktop and the
// browser use it alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/common/recording_format.h"

enum class TapeMode { kOff, kRecording, kReplaying };

TapeMode CurrentTapeMode();
inline bool TapeRecording() { return CurrentTapeMode() == TapeMode::kRecording; }
inline bool TapeReplaying() { return CurrentTapeMode() == TapeMode::kReplaying; }

// The program's state for the checkpoints, read by the program's own piece
// (the game's is game/play/checkpoint.h). Without one the fields stay 0.
using TapeStateReader = void (*)(int64_t fields[kCheckpointFields]);
void TapeSetStateReader(TapeStateReader reader);

// ---- recording --------------------------------------------------------------

// Starts keeping everything from here on; machineName goes into the header.
void TapeStartRecording(const char* machineName);

// Where the recording goes at the end: a path of its own (written as given,
// relative to the directory current at the end), or, with keepLast, the
// current directory's recordings/last.emrec, the one before kept as
// recordings/previous.emrec. Without either it is not written.
void TapeSetOutput(const std::string& path);
void TapeSetKeepLast(bool keepLast);
// A machine that keeps the recording elsewhere than in a file (the page, in
// the browser's storage) is handed its bytes at the end instead.
using TapeSink = void (*)(const std::vector<uint8_t>& bytes);
void TapeSetSink(TapeSink sink);

// The recording as it stands.
const Recording& TapeRecorded();

// ---- replay -----------------------------------------------------------------

// Reads and checks a whole recording file. False with a one-line reason for
// a file that cannot be played; nothing is changed then.
bool TapeLoadFile(const char* path, std::string& error);
// Starts the replay of the loaded recording: the file layer goes to the
// directory in memory. validating: no window, as fast as the machine goes;
// the summary is printed at the end.
void TapeStartReplay(bool validating);
bool TapeValidating();
const Recording& TapeReplayed();

// ---- the machine's calls ----------------------------------------------------

// The keyboard handler the program installed (the tape delivers replayed key
// bytes to it).
void TapeSetHandler(KeyboardInterrupt handler);
// Recording: a byte about to go to the handler.
void TapeKeyByte(uint8_t byte);

// A wait begins (recording: key bytes from here to its end belong to it).
void TapeWaitStarts();
// A wait is over at this refresh (recording), or is about to be (replay).
// Replay: returns the recorded refresh at which it ended; the machine paces
// itself to it, then calls TapeDeliverKeys.
void TapeWaitEnded(SeamEvent kind, uint64_t refresh);
uint64_t TapeReplayWait(SeamEvent kind);
void TapeDeliverKeys();
// MachineReadKey: records the live word, or returns the recorded one (with its
// refresh, for pacing).
uint16_t TapeReadKey(uint16_t liveWord, uint64_t refresh);
uint16_t TapeReplayReadKey(uint64_t& refresh);

// A value the machine hands the logic: recorded as it is, or replaced by the
// recorded one in a replay.
int64_t TapeValue(SeamEvent kind, int64_t live);
// The time of day the machine read (hours to hundredths, changed in place):
// recorded as hundredths since midnight, or replaced by the recorded one.
void TapeTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths);
// The graphics mode's result; in a replay the recorded one, whose reason is
// then in TapeModeReason().
bool TapeGraphicsMode(int32_t width, int32_t height, bool liveResult, const char* liveReason);
bool TapeReplayGraphicsMode(int32_t width, int32_t height);
const char* TapeModeReason();

// The end of the program, before the machine's own clean-up: the recording
// is finished and written, or the replay's end compared with the recorded
// one. Returns the exit code the process ends with: the program's own when
// recording, 0 (matched) or 1 (differs) for a replay.
int TapeProgramEnds(int exitCode, const uint8_t* textMemory);
// A replay ended by the person watching (Esc, the window closed): nothing
// more is compared.
void TapeReplayStopped();

// Back to no recording and no replay (for in-process tests; the file layer's
// calls are left as they are).
void TapeStop();

// The refresh at which the replay stands (the last wait's).
uint64_t TapeReplayRefresh();
// The replay's result as --validate ends it: "checkpoints: all 17 matched",
// or how many matched and the first difference; "stopped at refresh 240"
// for one the person watching ended.
std::string TapeReplayResult();
