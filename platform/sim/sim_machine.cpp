// The sim's machine: every operation of machine/machine.h over one record of
// virtual hardware, with virtual time that moves only when the program waits.
#include "platform/sim/sim_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/timer_tone.h"
#include "platform/common/seam_tape.h"
#include "platform/common/text_dump.h"
#include "platform/sim/sim_picture.h"

namespace {

constexpr int64_t kReadKeyUnits = kSimUnitsPerSecond / 1000;  // a BIOS key read takes 1 ms
constexpr size_t kDefaultLargestFreeBlock = size_t{1} << 30;
struct ScheduledByte {
  uint64_t retrace;
  uint8_t byte;
};

struct PictureRequest {
  uint64_t retrace;
  std::string path;
};

struct SimMachine {
  // time
  int64_t units = 0;
  uint64_t retrace = 0;
  uint64_t maxRefreshes = kSimDefaultMaxRefreshes;
  int32_t startTicks = 0;
  int64_t startHundredths = 0;
  // keys
  std::vector<ScheduledByte> keyBytes;  // in delivery order
  size_t nextKeyByte = 0;
  std::vector<uint16_t> biosKeys;
  size_t nextBiosKey = 0;
  KeyboardInterrupt handler = nullptr;
  // display
  Dac dac{};
  uint8_t* frameBuffer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  bool graphics = false;
  bool graphicsShown = false;
  int graphicsModeSets = 0;
  bool failGraphics = false;
  std::string failureReason;
  uint8_t text[kTextBytes] = {};
  uint8_t cursorStart = 6;
  uint8_t cursorEnd = 7;
  int cursorRow = 1;
  int cursorColumn = 1;
  std::vector<PictureRequest> pictures;  // sorted by retrace
  size_t nextPicture = 0;
  std::string lastPicture;
  bool lastPictureTaken = false;
  // speaker
  bool speakerOn = false;
  uint32_t speakerFrequency = 0;
  uint32_t speakerDivisor = 0;
  std::vector<SimSpeakerEvent> speakerEvents;
  // memory, failures, hooks
  size_t largestFreeBlock = kDefaultLargestFreeBlock;
  std::string lastFailure;
  void (*endHook)(int) = nullptr;
  void (*refreshHook)(uint64_t) = nullptr;
  void (*tickReadHook)() = nullptr;
  void (*keyReadHook)() = nullptr;
  bool keysStillComing = false;
  bool ending = false;
};

SimMachine* machine = new SimMachine;  // never freed: it outlives every exit path
bool endThrows = false;

bool TextHasContent() {
  for (int cell = 0; cell < kTextBytes; cell += 2) {
    uint8_t character = machine->text[cell];
    if (character != 0 && character != ' ' && character != 0xFF) return true;
  }
  return false;
}

void TakeLastPicture() {
  if (machine->lastPicture.empty() || machine->lastPictureTaken || !machine->graphics) return;
  machine->lastPictureTaken = true;
  WriteDisplayPng(machine->lastPicture.c_str(), machine->frameBuffer, machine->width,
                  machine->height, machine->dac);
}

// Every end of the run goes through here.
[[noreturn]] void EndRun(int code, bool printScreen) {
  if (!machine->ending) {
    machine->ending = true;
    TakeLastPicture();
    code = TapeProgramEnds(code, machine->text);
    if (machine->endHook != nullptr) machine->endHook(code);
  }
  machine->ending = false;
  if (endThrows) throw SimProgramEnded{code};
  if (printScreen && !machine->graphics && (machine->graphicsShown || TextHasContent())) {
    PrintTextScreen(machine->text, stdout);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

[[noreturn]] void EndWithMessage(int code, const char* message) {
  std::fflush(stdout);
  std::fprintf(stderr, "sim: %s (retrace %llu, %.6f s)\n", message,
               static_cast<unsigned long long>(machine->retrace),
               static_cast<double>(machine->units) / kSimUnitsPerSecond);
  std::fflush(stderr);
  EndRun(code, false);
}

void ObserveRefresh() {
  SimMachine& m = *machine;
  if (m.maxRefreshes != 0 && m.retrace > m.maxRefreshes) {
    char message[96];
    std::snprintf(message, sizeof message, "refresh limit of %llu reached",
                  static_cast<unsigned long long>(m.maxRefreshes));
    EndWithMessage(kSimExitRefreshLimit, message);
  }
  while (m.nextPicture < m.pictures.size() && m.pictures[m.nextPicture].retrace <= m.retrace) {
    const PictureRequest& request = m.pictures[m.nextPicture++];
    if (request.retrace != m.retrace) continue;  // requested too late
    if (m.graphics) {
      WriteDisplayPng(request.path.c_str(), m.frameBuffer, m.width, m.height, m.dac);
    } else {
      std::fprintf(stderr, "sim: picture %s skipped: text mode at retrace %llu\n",
                   request.path.c_str(), static_cast<unsigned long long>(m.retrace));
    }
  }
  if (m.refreshHook != nullptr) m.refreshHook(m.retrace);
}

// Moves virtual time on to target, observing every refresh crossed.
void AdvanceTo(int64_t target) {
  SimMachine& m = *machine;
  while (SimRefreshStart(m.retrace + 1) <= target) {
    m.units = SimRefreshStart(m.retrace + 1);
    ++m.retrace;
    ObserveRefresh();
  }
  if (target > m.units) m.units = target;
}

bool KeyByteDue() {
  SimMachine& m = *machine;
  return m.nextKeyByte < m.keyBytes.size() &&
         SimRefreshStart(m.keyBytes[m.nextKeyByte].retrace) <= m.units;
}

void DeliverDueKeyBytes() {
  SimMachine& m = *machine;
  while (KeyByteDue()) {
    uint8_t byte = m.keyBytes[m.nextKeyByte++].byte;
    if (m.handler != nullptr) {
      TapeKeyByte(byte);
      m.handler(byte);
    }
  }
}

void LogSpeaker(uint32_t divisor) {
  SimMachine& m = *machine;
  const bool on = divisor != 0;
  if (on == m.speakerOn && divisor == m.speakerDivisor) return;
  m.speakerOn = on;
  m.speakerDivisor = divisor;
  m.speakerFrequency = TimerToneRoundedHz(divisor);
  m.speakerEvents.push_back(
      SimSpeakerEvent{m.retrace, m.units, m.speakerFrequency, m.speakerDivisor});
}

bool SetGraphicsModeHere(int32_t width, int32_t height);

// A replayed wait ends at its recorded refresh, or at once where the sim's
// time is past it already.
void ReplayWaitTo(uint64_t refresh) {
  if (refresh > machine->retrace) AdvanceTo(SimRefreshStart(refresh));
}

}  // namespace

// ---- machine/machine.h ----------------------------------------------------

void MachineStart(int, char**) {}

void MachineEndProgram(int exitCode) { EndRun(exitCode, true); }

void MachineReportFailure(const char* message) {
  machine->lastFailure = message != nullptr ? message : "";
}

const char* MachineSetupCommand() { return "setup"; }

bool MachineSetGraphicsMode(int32_t width, int32_t height) {
  if (TapeReplaying()) {
    if (!TapeReplayGraphicsMode(width, height)) {
      machine->failureReason = TapeModeReason();
      return false;
    }
    return SetGraphicsModeHere(width, height);
  }
  const bool result = SetGraphicsModeHere(width, height);
  return TapeGraphicsMode(width, height, result, machine->failureReason.c_str());
}

namespace {

bool SetGraphicsModeHere(int32_t width, int32_t height) {
  SimMachine& m = *machine;
  if (m.failGraphics && !TapeReplaying()) return false;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    m.failureReason = "no such graphics mode";
    return false;
  }
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  size_t rounded = (bytes + 63) / 64 * 64;
  auto* buffer = static_cast<uint8_t*>(std::aligned_alloc(64, rounded));
  if (buffer == nullptr) {
    m.failureReason = "out of memory for the frame buffer";
    return false;
  }
  std::memset(buffer, 0, rounded);  // the mode set clears display memory
  std::free(m.frameBuffer);
  m.frameBuffer = buffer;
  m.width = width;
  m.height = height;
  m.graphics = true;
  m.graphicsShown = true;
  ++m.graphicsModeSets;
  m.lastPictureTaken = false;
  m.failureReason.clear();
  return true;
}

}  // namespace

const char* MachineFailureReason() { return machine->failureReason.c_str(); }

uint8_t* MachineFrameBuffer() { return machine->frameBuffer; }

void MachineSetTextMode() {
  TakeLastPicture();
  machine->graphics = false;
  for (int cell = 0; cell < kTextBytes; cell += 2) {
    machine->text[cell] = ' ';
    machine->text[cell + 1] = 0x07;
  }
}

void MachineWaitRetrace() {
  if (TapeReplaying()) {
    ReplayWaitTo(TapeReplayWait(SeamEvent::kWaitRetrace));
    TapeDeliverKeys();
    return;
  }
  TapeWaitStarts();
  AdvanceTo(SimRefreshStart(machine->retrace + 1));
  DeliverDueKeyBytes();
  TapeWaitEnded(SeamEvent::kWaitRetrace, machine->retrace);
}

void MachineDacWriteIndex(uint8_t index) { DacSetWriteIndex(machine->dac, index); }
void MachineDacReadIndex(uint8_t index) { DacSetReadIndex(machine->dac, index); }
void MachineDacWriteData(uint8_t value) { DacWrite(machine->dac, value); }
uint8_t MachineDacReadData() { return DacRead(machine->dac); }

void MachineSetKeyboardHandler(KeyboardInterrupt handler) {
  machine->handler = handler;
  TapeSetHandler(handler);
}

namespace {

void WaitForInterruptHere();

}  // namespace

void MachineWaitForInterrupt() {
  if (TapeReplaying()) {
    ReplayWaitTo(TapeReplayWait(SeamEvent::kWaitInterrupt));
    TapeDeliverKeys();
    return;
  }
  TapeWaitStarts();
  WaitForInterruptHere();
  TapeWaitEnded(SeamEvent::kWaitInterrupt, machine->retrace);
}

namespace {

void WaitForInterruptHere() {
  SimMachine& m = *machine;
  if (KeyByteDue()) {
    DeliverDueKeyBytes();
    return;
  }
  if (m.nextKeyByte >= m.keyBytes.size() && !m.keysStillComing) {
    EndWithMessage(kSimExitScriptEnded, "key script ended while the program waits for a key");
  }
  // Refresh by refresh, so that a byte queued by the refresh hook on the way
  // wakes the wait as well.
  int64_t nextTick = SimNextTickTime(m.units);
  for (;;) {
    int64_t next = std::min(nextTick, SimRefreshStart(m.retrace + 1));
    if (m.nextKeyByte < m.keyBytes.size()) {
      next = std::min(next, SimRefreshStart(m.keyBytes[m.nextKeyByte].retrace));
    }
    AdvanceTo(next);
    if (KeyByteDue()) {
      DeliverDueKeyBytes();
      return;
    }
    if (m.units >= nextTick) return;
  }
}

}  // namespace

uint16_t MachineReadKey() {
  SimMachine& m = *machine;
  if (m.keyReadHook != nullptr) m.keyReadHook();
  if (TapeReplaying()) {
    uint64_t refresh = 0;
    const uint16_t word = TapeReplayReadKey(refresh);
    ReplayWaitTo(refresh);
    AdvanceTo(m.units + kReadKeyUnits);
    return word;
  }
  if (m.nextBiosKey >= m.biosKeys.size()) {
    EndWithMessage(kSimExitScriptEnded, "key script ended while the program waits for a key");
  }
  AdvanceTo(m.units + kReadKeyUnits);
  return TapeReadKey(m.biosKeys[m.nextBiosKey++], m.retrace);
}

void MachineSpeakerOn(uint16_t frequency) { LogSpeaker(TimerDivisor(frequency)); }

void MachineSpeakerOff() { LogSpeaker(0); }

int32_t MachineBiosTicks() {
  if (machine->tickReadHook != nullptr) machine->tickReadHook();
  return static_cast<int32_t>(
      TapeValue(SeamEvent::kTicks, SimBiosTicksAt(machine->startTicks, machine->units)));
}

void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  SimTimeOfDayAt(machine->startHundredths, machine->units, hours, minutes, seconds, hundredths);
  TapeTimeOfDay(hours, minutes, seconds, hundredths);
}

uint8_t* MachineTextMemory() { return machine->text; }

void MachineSetCursorPosition(int row, int column) {
  machine->cursorRow = row;
  machine->cursorColumn = column;
}

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  machine->cursorStart = startLine;
  machine->cursorEnd = endLine;
}

size_t MachineLargestFreeBlock() {
  return static_cast<size_t>(
      TapeValue(SeamEvent::kMemory, static_cast<int64_t>(machine->largestFreeBlock)));
}

// ---- control ----------------------------------------------------------------

void SimReset() {
  std::free(machine->frameBuffer);
  delete machine;
  machine = new SimMachine;
}

struct SimSnapshot {
  SimMachine machine;
  std::vector<uint8_t> frame;  // the frame buffer's contents, rounded size
};

namespace {

size_t FrameBufferBytes(const SimMachine& m) {
  if (m.frameBuffer == nullptr) return 0;
  return (static_cast<size_t>(m.width) * static_cast<size_t>(m.height) + 63) / 64 * 64;
}

}  // namespace

SimSnapshot* SimSaveSnapshot() {
  auto* snapshot = new SimSnapshot{*machine, {}};
  snapshot->machine.frameBuffer = nullptr;
  const size_t bytes = FrameBufferBytes(*machine);
  snapshot->frame.assign(machine->frameBuffer, machine->frameBuffer + bytes);
  return snapshot;
}

void SimRestoreSnapshot(const SimSnapshot& snapshot) {
  uint8_t* buffer = machine->frameBuffer;
  const size_t bytes = snapshot.frame.size();
  if (FrameBufferBytes(*machine) != bytes) {
    std::free(buffer);
    buffer = bytes == 0 ? nullptr : static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
  }
  *machine = snapshot.machine;
  machine->frameBuffer = buffer;
  if (bytes != 0) std::memcpy(buffer, snapshot.frame.data(), bytes);
}

void SimFreeSnapshot(SimSnapshot* snapshot) { delete snapshot; }

void SimSetEndThrows(bool throws) { endThrows = throws; }
void SimSetEndHook(void (*hook)(int exitCode)) { machine->endHook = hook; }
void SimSetRefreshHook(void (*hook)(uint64_t retrace)) { machine->refreshHook = hook; }
void SimSetMaxRefreshes(uint64_t maxRefreshes) { machine->maxRefreshes = maxRefreshes; }

void SimQueueKeyByte(uint64_t atRetrace, uint8_t byte) {
  std::vector<ScheduledByte>& bytes = machine->keyBytes;
  // After every byte already queued for the same or an earlier refresh.
  auto position = std::upper_bound(
      bytes.begin() + static_cast<std::ptrdiff_t>(machine->nextKeyByte), bytes.end(), atRetrace,
      [](uint64_t retrace, const ScheduledByte& queued) { return retrace < queued.retrace; });
  bytes.insert(position, ScheduledByte{atRetrace, byte});
}

void SimDeliverDueKeyBytes() { DeliverDueKeyBytes(); }
void SimSetKeysStillComing(bool coming) { machine->keysStillComing = coming; }
void SimSetTickReadHook(void (*hook)()) { machine->tickReadHook = hook; }
void SimSetKeyReadHook(void (*hook)()) { machine->keyReadHook = hook; }

size_t SimPendingKeyBytes() { return machine->keyBytes.size() - machine->nextKeyByte; }

void SimQueueBiosKey(uint16_t key) { machine->biosKeys.push_back(key); }
size_t SimPendingBiosKeys() { return machine->biosKeys.size() - machine->nextBiosKey; }
KeyboardInterrupt SimKeyboardHandler() { return machine->handler; }

uint64_t SimRetraceCount() { return machine->retrace; }
int64_t SimVirtualUnits() { return machine->units; }
double SimVirtualSeconds() { return static_cast<double>(machine->units) / kSimUnitsPerSecond; }
void SimSetStartTicks(int32_t ticks) { machine->startTicks = ticks; }

void SimSetStartTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
  machine->startHundredths =
      ((static_cast<int64_t>(hours) * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

const Dac& SimDac() { return machine->dac; }
const uint8_t* SimFrameBuffer() { return machine->frameBuffer; }
int32_t SimWidth() { return machine->width; }
int32_t SimHeight() { return machine->height; }
bool SimInGraphicsMode() { return machine->graphics; }
bool SimGraphicsShown() { return machine->graphicsShown; }
int SimGraphicsModeSets() { return machine->graphicsModeSets; }

void SimFailGraphicsMode(const char* reason) {
  machine->failGraphics = reason != nullptr;
  machine->failureReason = reason != nullptr ? reason : "";
}

const uint8_t* SimTextMemory() { return machine->text; }
uint8_t SimCursorStart() { return machine->cursorStart; }
uint8_t SimCursorEnd() { return machine->cursorEnd; }
int SimCursorRow() { return machine->cursorRow; }
int SimCursorColumn() { return machine->cursorColumn; }

void SimRequestPicture(uint64_t retrace, const char* path) {
  std::vector<PictureRequest>& pictures = machine->pictures;
  auto position = std::upper_bound(
      pictures.begin() + static_cast<std::ptrdiff_t>(machine->nextPicture), pictures.end(),
      retrace,
      [](uint64_t wanted, const PictureRequest& queued) { return wanted < queued.retrace; });
  pictures.insert(position, PictureRequest{retrace, path});
}

void SimRequestLastPicture(const char* path) {
  machine->lastPicture = path != nullptr ? path : "";
  machine->lastPictureTaken = false;
}

bool SimWritePicture(const char* path) {
  return WriteDisplayPng(path, machine->frameBuffer, machine->width, machine->height,
                         machine->dac);
}

size_t SimSpeakerEventCount() { return machine->speakerEvents.size(); }
SimSpeakerEvent SimSpeakerEventAt(size_t index) { return machine->speakerEvents.at(index); }
bool SimSpeakerIsOn() { return machine->speakerOn; }
uint32_t SimSpeakerFrequency() { return machine->speakerFrequency; }

uint32_t SimQuantisedFrequency(uint16_t frequency) {
  return TimerToneRoundedHz(TimerDivisor(frequency));
}

void SimSetLargestFreeBlock(size_t bytes) { machine->largestFreeBlock = bytes; }
const char* SimLastFailure() { return machine->lastFailure.c_str(); }
