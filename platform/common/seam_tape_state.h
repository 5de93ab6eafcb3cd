// The tape's own record, shared by its two halves: seam_tape.cpp (what the
// machines call at every wait and reading) and seam_tape_run.cpp (the start,
// the end, the files). Nothing outside the tape includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/seam_tape.h"

namespace seam_tape_detail {

struct Tape {
  TapeMode mode = TapeMode::kOff;
  Recording recording;      // being made, or being replayed
  size_t next = 0;          // replay: the next event
  uint64_t refresh = 0;     // the last wait's refresh
  uint64_t lastSlot = 0;    // refresh / kCheckpointRefreshes of the last checkpoint
  TapeStateReader reader = nullptr;
  KeyboardInterrupt handler = nullptr;
  std::vector<uint8_t> dueKeys;  // replay: the key bytes of the wait in progress
  std::string output;
  bool keepLast = false;
  TapeSink sink = nullptr;
  bool inWait = false;      // recording: a wait has begun and not ended
  bool validating = false;
  bool stopped = false;
  bool ended = false;
  std::string difference;   // the first difference found in a replay
  size_t checkpointsMatched = 0;
  std::string modeReason;
  // How the program is ended at a difference (the machine's MachineEndProgram).
  void (*end)(int exitCode) = nullptr;
};

extern Tape tape;

void ReadState(Checkpoint& checkpoint);
void Push(SeamEvent kind, uint64_t refresh, int64_t value, uint32_t index = 0);
const char* EventName(SeamEvent kind);
void MaybeCheckpoint(uint64_t refresh);
std::vector<std::string> TextLines(const uint8_t* text);
// The first difference of a replay: kept, and the program ended (exit code 1).
[[noreturn]] void Diverge(const std::string& what);
// The next event, which must be of this kind (see seam_tape.cpp).
const TapeEvent& Expect(SeamEvent kind, bool keysWait = false);
void ResetRun();

}  // namespace seam_tape_detail
