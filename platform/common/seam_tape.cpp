/*
 * Keeps one shared tape that is either filled with what the machine hands the logic or played back
 * to it. When recording, calls append events in the order they happen, with bulky parts in side
 * tables reached by index. When replaying, each request goes through Expect, which moves a cursor
 * along those events, delivering key bytes and comparing checkpoints it passes, and ends the
 * process at the first mismatch. A replayed wait takes two calls: TapeReplayWait finds its refresh
 * and queues its keys, then TapeDeliverKeys hands them over once the machine has paced itself.
 */
#include "platform/common/seam_tape.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/seam_tape_state.h"

namespace seam_tape_detail {

Tape tape;

void ReadState(Checkpoint& checkpoint) {
  // Zeroed first, so fields that the reader leaves alone, or all of them without a reader, compare
  // equal between runs.
  for (int64_t& field : checkpoint.fields) field = 0;
  if (tape.reader != nullptr) tape.reader(checkpoint.fields);
}

void Push(SeamEvent kind, uint64_t refresh, int64_t value, uint32_t index) {
  tape.recording.events.push_back(TapeEvent{kind, refresh, value, index});
}

const char* EventName(SeamEvent kind) {
  switch (kind) {
    case SeamEvent::kWaitRetrace: return "a wait for the retrace";
    case SeamEvent::kWaitInterrupt: return "a wait for an interrupt";
    case SeamEvent::kReadKey: return "a BIOS key read";
    case SeamEvent::kKeyByte: return "a key byte";
    case SeamEvent::kKeyBetween: return "a key byte between waits";
    case SeamEvent::kTicks: return "a tick count";
    case SeamEvent::kTimeOfDay: return "the time of day";
    case SeamEvent::kMemory: return "the memory figure";
    case SeamEvent::kGraphicsMode: return "a graphics mode";
    case SeamEvent::kFile: return "a file";
    case SeamEvent::kCheckpoint: return "a checkpoint";
    case SeamEvent::kEnd: return "the end";
  }
  // Reached by a kind outside the enumerators, so a message can still be built.
  return "an event";
}

// ---- recording ----------------------------------------------------------------

void MaybeCheckpoint(uint64_t refresh) {
  const uint64_t slot = refresh / kCheckpointRefreshes;
  // One checkpoint per slot of 60 refreshes, taken at the first call that falls in it. Refresh 59
  // is slot 0 and takes none, 61 is slot 1 and takes one, 119 adds nothing; a jump from 59 to 130
  // takes a single one, for slot 2.
  if (slot <= tape.lastSlot) return;
  tape.lastSlot = slot;
  Checkpoint checkpoint;
  checkpoint.refresh = refresh;
  ReadState(checkpoint);
  // The index is the table's size before the push_back below, so these two steps must keep their
  // order.
  Push(SeamEvent::kCheckpoint, refresh, 0, static_cast<uint32_t>(tape.recording.checkpoints.size()));
  tape.recording.checkpoints.push_back(checkpoint);
}


// ---- replay -------------------------------------------------------------------

[[noreturn]] void Diverge(const std::string& what) {
  // The first difference is kept, since later ones tend to follow from it. The end hook runs
  // before exit, which does not return to the game.
  if (tape.difference.empty()) {
    char where[64];
    std::snprintf(where, sizeof where, "at refresh %" PRIu64 ": ", tape.refresh);
    tape.difference = where + what;
  }
  if (tape.end != nullptr) tape.end(1);
  std::exit(1);
}

void CompareState(const Checkpoint& recorded, const char* what) {
  Checkpoint now;
  ReadState(now);
  for (int field = 0; field < kCheckpointFields; ++field) {
    // Doubles are compared by their bits as well, so 0.0 and -0.0 count as different; there is no
    // tolerance.
    if (now.fields[field] == recorded.fields[field]) continue;
    char line[200];
    if (CheckpointFieldIsDouble(field)) {
      double live, kept;
      std::memcpy(&live, &now.fields[field], sizeof live);
      std::memcpy(&kept, &recorded.fields[field], sizeof kept);
      // Seventeen significant digits tell any two different finite doubles apart, so the message
      // shows even a last-bit difference.
      std::snprintf(line, sizeof line, "%s differs: %s is %.17g where the recording has %.17g", what,
                    CheckpointFieldName(field), live, kept);
    } else {
      std::snprintf(line, sizeof line, "%s differs: %s is %" PRId64 " where the recording has %" PRId64,
                    what, CheckpointFieldName(field), now.fields[field], recorded.fields[field]);
    }
    tape.refresh = recorded.refresh;
    Diverge(line);
  }
  ++tape.checkpointsMatched;
}

void DeliverNow(uint8_t byte) {
  if (tape.handler != nullptr) tape.handler(byte);
}

// Key bytes that went to the handler right after the call just replayed.
void DeliverBetween() {
  std::vector<TapeEvent>& events = tape.recording.events;
  while (tape.next < events.size() && events[tape.next].kind == SeamEvent::kKeyBetween) {
    // The cursor moves on before the handler runs, so the byte is already used up if the handler
    // calls back into the tape.
    DeliverNow(static_cast<uint8_t>(events[tape.next++].value));
  }
}

// The next event, which must be of this kind. Key bytes met on the way were
// delivered outside a wait when recorded, and are delivered now; checkpoints
// on the way are compared.
const TapeEvent& Expect(SeamEvent kind, bool keysWait) {
  std::vector<TapeEvent>& events = tape.recording.events;
  for (;;) {
    if (tape.next >= events.size()) {
      Diverge(std::string("the game asks for ") + EventName(kind) + " after the recording's end");
    }
    const TapeEvent& event = events[tape.next];
    if (event.kind == SeamEvent::kKeyByte) {
      ++tape.next;
      // Bytes recorded during a wait stand before the wait's own event. For a wait they are queued
      // until the machine has reached its refresh; for other requests they go out at once.
      if (keysWait) {
        tape.dueKeys.push_back(static_cast<uint8_t>(event.value));
      } else {
        DeliverNow(static_cast<uint8_t>(event.value));
      }
      continue;
    }
    if (event.kind == SeamEvent::kCheckpoint) {
      ++tape.next;
      // Set before the comparison, so that a difference is reported at the checkpoint's refresh
      // and not at the last wait's.
      tape.refresh = event.refresh;
      CompareState(tape.recording.checkpoints[event.index], "the checkpoint");
      continue;
    }
    if (event.kind == SeamEvent::kKeyBetween) {
      ++tape.next;
      DeliverNow(static_cast<uint8_t>(event.value));
      continue;
    }
    if (event.kind != kind) {
      Diverge(std::string("the game asks for ") + EventName(kind) + " where the recording has " +
              EventName(event.kind));
    }
    ++tape.next;
    // A wait leaves the bytes that follow it to TapeDeliverKeys, as they must come after the
    // queued ones.
    if (!keysWait) DeliverBetween();
    return event;
  }
}


std::vector<std::string> TextLines(const uint8_t* text) {
  std::vector<std::string> lines;
  if (text == nullptr) return lines;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      // Each cell takes two bytes, the character first: column 3 of row 0 is at offset 6. Zero
      // counts as a blank.
      const uint8_t character = text[(row * kTextColumns + column) * 2];
      line.push_back(static_cast<char>(character == 0 ? ' ' : character));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Writes into the directory of path, by its last part, through the file

void ResetRun() {
  // Rewinds the run's progress; the recording itself, the mode, the handler and the state reader
  // stay as they are.
  tape.next = 0;
  tape.refresh = 0;
  tape.lastSlot = 0;
  tape.dueKeys.clear();
  tape.stopped = false;
  tape.ended = false;
  tape.difference.clear();
  tape.checkpointsMatched = 0;
  tape.modeReason.clear();
}


}  // namespace seam_tape_detail

using namespace seam_tape_detail;


// ---- the interface ------------------------------------------------------------

TapeMode CurrentTapeMode() { return tape.mode; }

void TapeSetStateReader(TapeStateReader reader) { tape.reader = reader; }


const Recording& TapeRecorded() { return tape.recording; }



bool TapeValidating() { return tape.mode == TapeMode::kReplaying && tape.validating; }
const Recording& TapeReplayed() { return tape.recording; }

void TapeSetHandler(KeyboardInterrupt handler) { tape.handler = handler; }

void TapeKeyByte(uint8_t byte) {
  if (tape.mode != TapeMode::kRecording) return;
  // The byte is pushed before TapeWaitEnded pushes the wait's event, which gives the order Expect
  // relies on.
  Push(tape.inWait ? SeamEvent::kKeyByte : SeamEvent::kKeyBetween, tape.refresh, byte);
}

void TapeWaitStarts() { tape.inWait = true; }

void TapeWaitEnded(SeamEvent kind, uint64_t refresh) {
  tape.inWait = false;
  if (tape.mode != TapeMode::kRecording) return;
  tape.refresh = refresh;
  // The checkpoint goes in ahead of the wait's event, so a replay compares the state before the
  // wait returns to the logic, at the same point where it was read.
  MaybeCheckpoint(refresh);
  Push(kind, refresh, 0);
}

uint64_t TapeReplayWait(SeamEvent kind) {
  tape.dueKeys.clear();
  const TapeEvent& event = Expect(kind, true);
  tape.refresh = event.refresh;
  return event.refresh;
}

void TapeDeliverKeys() {
  // Bytes from within the wait go first, then those recorded right after it, which keeps the
  // recorded order.
  for (uint8_t byte : tape.dueKeys) DeliverNow(byte);
  tape.dueKeys.clear();
  DeliverBetween();
}

uint16_t TapeReadKey(uint16_t liveWord, uint64_t refresh) {
  if (tape.mode == TapeMode::kRecording) {
    tape.refresh = refresh;
    MaybeCheckpoint(refresh);
    Push(SeamEvent::kReadKey, refresh, liveWord);
  }
  return liveWord;
}

uint16_t TapeReplayReadKey(uint64_t& refresh) {
  const TapeEvent& event = Expect(SeamEvent::kReadKey);
  tape.refresh = event.refresh;
  refresh = event.refresh;
  return static_cast<uint16_t>(event.value);
}

int64_t TapeValue(SeamEvent kind, int64_t live) {
  if (tape.mode == TapeMode::kRecording) {
    Push(kind, tape.refresh, live);
    return live;
  }
  // The live value is ignored in a replay; a request of another kind than the recorded one
  // diverges.
  if (tape.mode == TapeMode::kReplaying) return Expect(kind).value;
  return live;
}

void TapeTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  // 13:05:07.25 becomes 4710725. Dividing back gives 4710725 / 360000 = 13 hours, 785 % 60 = 5
  // minutes, 47107 % 60 = 7 seconds and 25 hundredths.
  const int64_t live = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
  const int64_t value = TapeValue(SeamEvent::kTimeOfDay, live);
  hours = static_cast<int>(value / 360000);
  minutes = static_cast<int>(value / 6000 % 60);
  seconds = static_cast<int>(value / 100 % 60);
  hundredths = static_cast<int>(value % 100);
}

bool TapeGraphicsMode(int32_t width, int32_t height, bool liveResult, const char* liveReason) {
  if (tape.mode != TapeMode::kRecording) return liveResult;
  // A reason is kept for a failed mode alone, and a null one becomes an empty string.
  RecordedMode mode{liveResult, width, height, liveResult || liveReason == nullptr ? "" : liveReason};
  Push(SeamEvent::kGraphicsMode, tape.refresh, liveResult ? 1 : 0,
       static_cast<uint32_t>(tape.recording.modes.size()));
  tape.recording.modes.push_back(std::move(mode));
  return liveResult;
}

bool TapeReplayGraphicsMode(int32_t width, int32_t height) {
  const TapeEvent& event = Expect(SeamEvent::kGraphicsMode);
  const RecordedMode& mode = tape.recording.modes[event.index];
  // The requested size is checked too, since a different request means the logic has already left
  // the recorded path.
  if (mode.width != width || mode.height != height) {
    Diverge("the game sets a graphics mode of " + std::to_string(width) + " x " + std::to_string(height) +
            " where the recording has " + std::to_string(mode.width) + " x " + std::to_string(mode.height));
  }
  tape.modeReason = mode.reason;
  return mode.ok;
}

// The pointer is into the tape's own string, so it holds until the next replayed mode or a reset
// changes that string.
const char* TapeModeReason() { return tape.modeReason.c_str(); }


void TapeReplayStopped() { tape.stopped = true; }

uint64_t TapeReplayRefresh() { return tape.refresh; }
