#include "platform/common/seam_tape.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/common/memory_directory.h"
#include "shared/file_calls.h"
#include "shared/file_opens.h"
#include "shared/files.h"

#ifndef ECHO_MAZE_VERSION
#define ECHO_MAZE_VERSION "0"
#endif

namespace {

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
  bool inWait = false;      // recording: a wait has begun and not ended
  bool validating = false;
  bool stopped = false;
  bool ended = false;
  std::string difference;   // the first difference found in a replay
  size_t checkpointsMatched = 0;
  std::string modeReason;
  std::vector<uint8_t> loaded;  // the file read by TapeLoadFile
};

Tape tape;

void ReadState(Checkpoint& checkpoint) {
  for (int64_t& field : checkpoint.fields) field = 0;
  if (tape.reader != nullptr) tape.reader(checkpoint.fields);
}

void Push(SeamEvent kind, uint64_t refresh, int64_t value, uint32_t index = 0) {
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
  return "an event";
}

// ---- recording ----------------------------------------------------------------

void MaybeCheckpoint(uint64_t refresh) {
  const uint64_t slot = refresh / kCheckpointRefreshes;
  if (slot <= tape.lastSlot) return;
  tape.lastSlot = slot;
  Checkpoint checkpoint;
  checkpoint.refresh = refresh;
  ReadState(checkpoint);
  Push(SeamEvent::kCheckpoint, refresh, 0, static_cast<uint32_t>(tape.recording.checkpoints.size()));
  tape.recording.checkpoints.push_back(checkpoint);
}

bool IsPicture(const char* name) {
  const size_t length = std::strlen(name);
  return length > 4 && strcasecmp(name + length - 4, ".bmp") == 0;
}

void Sha256(const uint8_t* data, size_t size, uint8_t digest[32]) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, size, data);
  sha256_digest(&context, 32, digest);
}

// The whole file behind an open that has just succeeded, read through the
// same descriptor and put back at its start.
bool ReadOpenedFile(InFile& file, std::vector<uint8_t>& bytes) {
  const FileCalls& calls = CurrentFileCalls();
  bytes.clear();
  uint8_t chunk[8192];
  for (;;) {
    const ssize_t got = calls.read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kRecordingMaxFileBytes) return false;
  }
  return calls.lseek(file.fd, 0, SEEK_SET) == 0;
}

void RecordOpenEnds(const char* name, InFile* file) {
  RecordedFile recorded;
  recorded.name = name;
  if (file != nullptr) {
    std::vector<uint8_t> bytes;
    if (ReadOpenedFile(*file, bytes)) {
      recorded.size = bytes.size();
      if (IsPicture(name)) {
        recorded.state = FileState::kPicture;
        Sha256(bytes.data(), bytes.size(), recorded.sha256);
      } else {
        recorded.state = FileState::kContent;
        recorded.bytes = std::move(bytes);
      }
    } else {
      // Too large to keep, or unreadable: the game's own reads will say so.
      recorded.state = FileState::kPicture;
      recorded.size = static_cast<uint64_t>(file->size);
    }
  }
  Push(SeamEvent::kFile, tape.refresh, 0, static_cast<uint32_t>(tape.recording.files.size()));
  tape.recording.files.push_back(std::move(recorded));
}

std::vector<std::string> TextLines(const uint8_t* text) {
  std::vector<std::string> lines;
  if (text == nullptr) return lines;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t character = text[(row * kTextColumns + column) * 2];
      line.push_back(static_cast<char>(character == 0 ? ' ' : character));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Writes into the directory of path, by its last part, through the file
// layer's atomic write; the current directory is kept.
int WriteInto(const std::string& path, const std::vector<uint8_t>& bytes, bool rotate) {
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) return 3;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int error = 0;
  if (chdir(folder.c_str()) != 0) {
    error = DosErrorForOpen(errno);
  } else {
    if (rotate) {
      struct stat status;
      if (lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        const std::string previous = std::string("previous.") + kRecordingExtension;
        CurrentFileCalls().rename(name.c_str(), previous.c_str());
      }
    }
    error = WriteWholeFile(name.c_str(), bytes.data(), bytes.size());
  }
  if (fchdir(here) != 0) error = error != 0 ? error : 3;
  close(here);
  return error;
}

void WriteRecording() {
  if (tape.output.empty() && !tape.keepLast) return;
  const std::vector<uint8_t> bytes = EncodeRecording(tape.recording);
  if (bytes.empty()) return;
  if (!tape.output.empty()) {
    const int error = WriteInto(tape.output, bytes, false);
    if (error != 0) {
      std::fprintf(stderr, "echo-maze: cannot write the recording %s (error %d)\n",
                   tape.output.c_str(), error);
    }
    return;
  }
  // The last game's recording, for a bug report: quietly skipped where the
  // folder takes no files.
  if (mkdir("recordings", 0700) != 0 && errno != EEXIST) return;
  WriteInto(std::string("recordings/last.") + kRecordingExtension, bytes, true);
}

// ---- replay -------------------------------------------------------------------

[[noreturn]] void Diverge(const std::string& what) {
  if (tape.difference.empty()) {
    char where[64];
    std::snprintf(where, sizeof where, "at refresh %" PRIu64 ": ", tape.refresh);
    tape.difference = where + what;
  }
  MachineEndProgram(1);
}

void CompareState(const Checkpoint& recorded, const char* what) {
  Checkpoint now;
  ReadState(now);
  for (int field = 0; field < kCheckpointFields; ++field) {
    if (now.fields[field] == recorded.fields[field]) continue;
    char line[200];
    if (CheckpointFieldIsDouble(field)) {
      double live, kept;
      std::memcpy(&live, &now.fields[field], sizeof live);
      std::memcpy(&kept, &recorded.fields[field], sizeof kept);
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
    DeliverNow(static_cast<uint8_t>(events[tape.next++].value));
  }
}

// The next event, which must be of this kind. Key bytes met on the way were
// delivered outside a wait when recorded, and are delivered now; checkpoints
// on the way are compared.
const TapeEvent& Expect(SeamEvent kind, bool keysWait = false) {
  std::vector<TapeEvent>& events = tape.recording.events;
  for (;;) {
    if (tape.next >= events.size()) {
      Diverge(std::string("the game asks for ") + EventName(kind) + " after the recording's end");
    }
    const TapeEvent& event = events[tape.next];
    if (event.kind == SeamEvent::kKeyByte) {
      ++tape.next;
      if (keysWait) {
        tape.dueKeys.push_back(static_cast<uint8_t>(event.value));
      } else {
        DeliverNow(static_cast<uint8_t>(event.value));
      }
      continue;
    }
    if (event.kind == SeamEvent::kCheckpoint) {
      ++tape.next;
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
    if (!keysWait) DeliverBetween();
    return event;
  }
}

void ReplayOpenStarts(const char* name) {
  const TapeEvent& event = Expect(SeamEvent::kFile);
  const RecordedFile& file = tape.recording.files[event.index];
  if (strcasecmp(file.name.c_str(), name) != 0) {
    Diverge("the game opens " + std::string(name) + " where the recording opens " + file.name);
  }
  MemoryClear();
  if (file.state == FileState::kContent) {
    MemoryWriteFile(name, file.bytes.data(), file.bytes.size());
    return;
  }
  if (file.state != FileState::kPicture) return;
  // The picture from the art at hand, read only.
  std::vector<uint8_t> bytes;
  const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  bool found = false;
  if (fd >= 0) {
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size <= static_cast<off_t>(kRecordingMaxFileBytes)) {
      bytes.resize(static_cast<size_t>(status.st_size));
      found = read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    close(fd);
  }
  if (!found) {
    std::fprintf(stderr, "replay: the picture %s is not here: the game cannot go on as recorded\n", name);
    return;
  }
  uint8_t digest[32];
  Sha256(bytes.data(), bytes.size(), digest);
  if (bytes.size() != file.size || std::memcmp(digest, file.sha256, sizeof digest) != 0) {
    std::fprintf(stderr, "replay: the picture %s differs from the one recorded; playing on\n", name);
  }
  MemoryWriteFile(name, bytes.data(), bytes.size());
}

void ReplayOpenEnds(const char*, InFile*) {}

void StartReplayFiles() {
  UseMemoryDirectory();
  MemoryClear();
  SetFileOpenHooks(ReplayOpenStarts, ReplayOpenEnds);
}

void PrintReplayResult(FILE* stream) {
  if (tape.validating) std::fputs(RecordingSummary(tape.recording).c_str(), stream);
  if (tape.difference.empty()) {
    std::fprintf(stream, "checkpoints: all %zu matched\n", tape.checkpointsMatched);
  } else {
    std::fprintf(stream, "checkpoints: %zu matched, then a difference %s\n", tape.checkpointsMatched,
                 tape.difference.c_str());
  }
}

// What one run of the tape changes, back to the start (in-process tests run
// several).
void ResetRun() {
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

}  // namespace

void TapeStop() {
  ResetRun();
  tape.mode = TapeMode::kOff;
  SetFileOpenHooks(nullptr, nullptr);
}

// ---- the interface ------------------------------------------------------------

TapeMode CurrentTapeMode() { return tape.mode; }

void TapeSetStateReader(TapeStateReader reader) { tape.reader = reader; }

void TapeStartRecording(const char* machineName) {
  ResetRun();
  tape.mode = TapeMode::kRecording;
  tape.recording = Recording{};
  tape.recording.programVersion = ECHO_MAZE_VERSION;
  tape.recording.machine = machineName;
  const time_t now = std::time(nullptr);
  tape.recording.recordedAt = static_cast<int64_t>(now);
  struct tm local;
  if (localtime_r(&now, &local) != nullptr) {
    tape.recording.utcOffsetMinutes = static_cast<int16_t>(local.tm_gmtoff / 60);
  }
  tape.recording.events.reserve(1 << 16);
  SetFileOpenHooks(nullptr, RecordOpenEnds);
}

void TapeSetOutput(const std::string& path) { tape.output = path; }
void TapeSetKeepLast(bool keepLast) { tape.keepLast = keepLast; }
const Recording& TapeRecorded() { return tape.recording; }

bool TapeLoadFile(const char* path, std::string& error) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    error = "not a regular file";
    return false;
  }
  if (status.st_size > static_cast<off_t>(kRecordingMaxBody)) {
    close(fd);
    error = "too large for a recording";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
  size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(have);
  Recording recording;
  if (!DecodeRecording(bytes.data(), bytes.size(), recording, error)) return false;
  tape.recording = std::move(recording);
  return true;
}

void TapeStartReplay(bool validating) {
  ResetRun();
  tape.mode = TapeMode::kReplaying;
  tape.validating = validating;
  tape.next = 0;
  tape.refresh = 0;
  StartReplayFiles();
}

bool TapeValidating() { return tape.mode == TapeMode::kReplaying && tape.validating; }
const Recording& TapeReplayed() { return tape.recording; }

void TapeSetHandler(KeyboardInterrupt handler) { tape.handler = handler; }

void TapeKeyByte(uint8_t byte) {
  if (tape.mode != TapeMode::kRecording) return;
  Push(tape.inWait ? SeamEvent::kKeyByte : SeamEvent::kKeyBetween, tape.refresh, byte);
}

void TapeWaitStarts() { tape.inWait = true; }

void TapeWaitEnded(SeamEvent kind, uint64_t refresh) {
  tape.inWait = false;
  if (tape.mode != TapeMode::kRecording) return;
  tape.refresh = refresh;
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
  if (tape.mode == TapeMode::kReplaying) return Expect(kind).value;
  return live;
}

bool TapeGraphicsMode(int32_t width, int32_t height, bool liveResult, const char* liveReason) {
  if (tape.mode != TapeMode::kRecording) return liveResult;
  RecordedMode mode{liveResult, width, height, liveResult || liveReason == nullptr ? "" : liveReason};
  Push(SeamEvent::kGraphicsMode, tape.refresh, liveResult ? 1 : 0,
       static_cast<uint32_t>(tape.recording.modes.size()));
  tape.recording.modes.push_back(std::move(mode));
  return liveResult;
}

bool TapeReplayGraphicsMode(int32_t width, int32_t height) {
  const TapeEvent& event = Expect(SeamEvent::kGraphicsMode);
  const RecordedMode& mode = tape.recording.modes[event.index];
  if (mode.width != width || mode.height != height) {
    Diverge("the game sets a graphics mode of " + std::to_string(width) + " x " + std::to_string(height) +
            " where the recording has " + std::to_string(mode.width) + " x " + std::to_string(mode.height));
  }
  tape.modeReason = mode.reason;
  return mode.ok;
}

const char* TapeModeReason() { return tape.modeReason.c_str(); }

int TapeProgramEnds(int exitCode, const uint8_t* textMemory) {
  if (tape.ended || tape.mode == TapeMode::kOff) return exitCode;
  tape.ended = true;
  if (tape.mode == TapeMode::kRecording) {
    SetFileOpenHooks(nullptr, nullptr);
    RecordedEnd& end = tape.recording.end;
    end.exitCode = exitCode;
    end.last.refresh = tape.refresh;
    ReadState(end.last);
    end.textLines = TextLines(textMemory);
    tape.recording.ended = true;
    WriteRecording();
    return exitCode;
  }
  if (tape.mode != TapeMode::kReplaying) return exitCode;
  SetFileOpenHooks(nullptr, nullptr);
  if (tape.stopped) {
    std::fprintf(stderr, "replay: stopped at refresh %" PRIu64 "\n", tape.refresh);
    return 0;
  }
  if (tape.difference.empty()) {
    // Key bytes after the last wait went nowhere when recorded either.
    std::vector<TapeEvent>& events = tape.recording.events;
    while (tape.next < events.size() && (events[tape.next].kind == SeamEvent::kKeyByte ||
                                         events[tape.next].kind == SeamEvent::kKeyBetween)) {
      ++tape.next;
    }
    const RecordedEnd& end = tape.recording.end;
    if (tape.next < events.size()) {
      tape.refresh = events[tape.next].refresh;
      tape.difference = "at refresh " + std::to_string(tape.refresh) + ": the game ends with exit code " +
                        std::to_string(exitCode) + " where the recording has " +
                        EventName(events[tape.next].kind);
    } else if (exitCode != end.exitCode) {
      tape.difference = "at the end: exit code " + std::to_string(exitCode) + " where the recording has " +
                        std::to_string(end.exitCode);
    } else {
      Checkpoint now;
      ReadState(now);
      for (int field = 0; field < kCheckpointFields && tape.difference.empty(); ++field) {
        if (now.fields[field] != end.last.fields[field]) {
          tape.difference = std::string("at the end: ") + CheckpointFieldName(field) + " is " +
                            std::to_string(now.fields[field]) + " where the recording has " +
                            std::to_string(end.last.fields[field]);
        }
      }
      // The text a game that ended normally left (its statistics); an error's
      // screen is the machine's own and differs between machines.
      if (tape.difference.empty() && exitCode == 0 && TextLines(textMemory) != end.textLines) {
        tape.difference = "at the end: the last text screen differs from the recorded one";
      }
      if (tape.difference.empty()) ++tape.checkpointsMatched;
    }
  }
  std::fflush(stdout);
  PrintReplayResult(tape.validating ? stdout : stderr);
  std::fflush(stdout);
  return tape.difference.empty() ? 0 : 1;
}

void TapeReplayStopped() { tape.stopped = true; }

uint64_t TapeReplayRefresh() { return tape.refresh; }
