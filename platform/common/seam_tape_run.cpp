// The tape's start and end: loading and checking a recording, the file
// layer's hooks for recording and replay, writing the recording.
#include "platform/common/seam_tape.h"

#include <fcntl.h>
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
#include "platform/common/recording_codec.h"
#include "platform/common/seam_tape_state.h"
#include "shared/file_calls.h"
#include "shared/file_opens.h"
#include "shared/files.h"

#ifndef ECHO_MAZE_VERSION
// Fallback for builds that define no version; TapeStartRecording stores it in the recording.
#define ECHO_MAZE_VERSION "0"
#endif


namespace {

using namespace seam_tape_detail;

// The extension is matched without regard to case, and something must stand before it: "A.BMP" is
// a picture, ".bmp" alone is not.
bool IsPicture(const char* name) {
  const size_t length = std::strlen(name);
  return length > 4 && strcasecmp(name + length - 4, ".bmp") == 0;
}

// The whole file behind an open that has just succeeded, read through the
// same descriptor and put back at its start.
bool ReadOpenedFile(InFile& file, std::vector<uint8_t>& bytes) {
  const FileCalls& calls = CurrentFileCalls();
  bytes.clear();
  uint8_t chunk[8192];
  for (;;) {
    // A read may return fewer bytes than the chunk holds, so only a return of 0 ends the loop; an
    // interrupted read is tried again.
    const ssize_t got = calls.read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kRecordingMaxFileBytes) return false;
  }
  return calls.lseek(file.fd, 0, SEEK_SET) == 0;
}

// Runs after each open while recording. A failed open (null file) is recorded too, by name only,
// because ReplayOpenStarts expects one kFile event for every open the game makes.
void RecordOpenEnds(const char* name, InFile* file) {
  RecordedFile recorded;
  recorded.name = name;
  if (file != nullptr) {
    std::vector<uint8_t> bytes;
    if (ReadOpenedFile(*file, bytes)) {
      recorded.size = bytes.size();
      // A picture leaves only its size and SHA-256 in the recording. The replay reads the picture
      // from disk and compares it with these; other files carry their bytes along.
      if (IsPicture(name)) {
        recorded.state = FileState::kPicture;
        Sha256Of(bytes.data(), bytes.size(), recorded.sha256);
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
  // The index is taken before the push_back below, so it names the entry about to be added: with 3
  // files recorded it is 3. Swapping the two steps would point every event one entry too far.
  Push(SeamEvent::kFile, tape.refresh, 0, static_cast<uint32_t>(tape.recording.files.size()));
  tape.recording.files.push_back(std::move(recorded));
}

// layer's atomic write; the current directory is kept.
int WriteInto(const std::string& path, const std::vector<uint8_t>& bytes, bool rotate) {
  // Holding the current directory as a descriptor lets fchdir return to it without needing its
  // path.
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) return 3;
  // "a/b.x" gives folder "a" and name "b.x"; "/b.x" gives "/" and "b.x"; a bare "b.x" stays in
  // ".".
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int error = 0;
  if (chdir(folder.c_str()) != 0) {
    error = DosErrorForOpen(errno);
  } else {
    if (rotate) {
      struct stat status;
      // lstat does not follow a symbolic link, so only a regular file is moved aside. The rename
      // replaces an older previous recording, so one generation is kept.
      if (lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        const std::string previous = std::string("previous.") + kRecordingExtension;
        CurrentFileCalls().rename(name.c_str(), previous.c_str());
      }
    }
    error = WriteWholeFile(name.c_str(), bytes.data(), bytes.size());
  }
  // An earlier error wins over a failure to return, since it tells why the write failed.
  if (fchdir(here) != 0) error = error != 0 ? error : 3;
  close(here);
  return error;
}

// At most one destination is used: the sink first, then the output path, then the recordings
// folder if keepLast is set.
void WriteRecording() {
  if (tape.output.empty() && !tape.keepLast && tape.sink == nullptr) return;
  const std::vector<uint8_t> bytes = EncodeRecording(tape.recording);
  if (bytes.empty()) return;
  if (tape.sink != nullptr) {
    tape.sink(bytes);
    return;
  }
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

// Runs before the game's open and lays out the memory directory so that the open meets what was
// recorded. A file recorded as neither content nor picture leaves the directory empty. Diverge
// does not return, so the code after it can rely on the names matching.
void ReplayOpenStarts(const char* name) {
  const TapeEvent& event = Expect(SeamEvent::kFile);
  const RecordedFile& file = tape.recording.files[event.index];
  if (strcasecmp(file.name.c_str(), name) != 0) {
    Diverge("the game opens " + std::string(name) + " where the recording opens " + file.name);
  }
  // Clearing first leaves the file of this event as the only one the open can find; nothing from
  // an earlier open remains.
  MemoryClear();
  if (file.state == FileState::kContent) {
    MemoryWriteFile(name, file.bytes.data(), file.bytes.size());
    return;
  }
  if (file.state != FileState::kPicture) return;
  // The picture from the art at hand, read only.
  std::vector<uint8_t> bytes;
  // Opened directly, not through the file layer, which works on the memory directory during a
  // replay. O_NONBLOCK keeps a FIFO of this name from blocking the open before fstat can turn it
  // down.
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
  Sha256Of(bytes.data(), bytes.size(), digest);
  // Other art is not a divergence in itself: the message is printed and the picture on disk is
  // used all the same.
  if (bytes.size() != file.size || std::memcmp(digest, file.sha256, sizeof digest) != 0) {
    std::fprintf(stderr, "replay: the picture %s differs from the one recorded; playing on\n", name);
  }
  MemoryWriteFile(name, bytes.data(), bytes.size());
}

// Nothing is left to do after the open, as ReplayOpenStarts has already consumed the event and
// placed the file.
void ReplayOpenEnds(const char*, InFile*) {}

void StartReplayFiles() {
  UseMemoryDirectory();
  MemoryClear();
  SetFileOpenHooks(ReplayOpenStarts, ReplayOpenEnds);
}

void PrintReplayResult(FILE* stream) {
  if (tape.validating) std::fputs(RecordingSummary(tape.recording).c_str(), stream);
  std::fprintf(stream, "%s\n", TapeReplayResult().c_str());
}

// What one run of the tape changes, back to the start (in-process tests run
// several).

}  // namespace

using namespace seam_tape_detail;

void TapeStop() {
  ResetRun();
  tape.mode = TapeMode::kOff;
  SetFileOpenHooks(nullptr, nullptr);
}

void TapeStartRecording(const char* machineName) {
  ResetRun();
  tape.end = MachineEndProgram;
  tape.mode = TapeMode::kRecording;
  tape.recording = Recording{};
  tape.recording.programVersion = ECHO_MAZE_VERSION;
  tape.recording.machine = machineName;
  const time_t now = std::time(nullptr);
  tape.recording.recordedAt = static_cast<int64_t>(now);
  struct tm local;
  // The offset is in seconds east of UTC, so two hours ahead is stored as 7200.
  if (localtime_r(&now, &local) != nullptr) {
    tape.recording.utcOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
  }
  // Room for 65536 events up front, so the vector does not have to grow during the early part of a
  // game.
  tape.recording.events.reserve(1 << 16);
  // Only the hook after the open is needed, since a file's bytes can be read only once it is open.
  SetFileOpenHooks(nullptr, RecordOpenEnds);
}

void TapeSetOutput(const std::string& path) { tape.output = path; }
void TapeSetKeepLast(bool keepLast) { tape.keepLast = keepLast; }
void TapeSetSink(TapeSink sink) { tape.sink = sink; }

// A stopped replay is reported as such before any difference is looked at.
std::string TapeReplayResult() {
  if (tape.stopped) return "stopped at refresh " + std::to_string(tape.refresh);
  if (tape.difference.empty())
    return "checkpoints: all " + std::to_string(tape.checkpointsMatched) + " matched";
  return "checkpoints: " + std::to_string(tape.checkpointsMatched) +
         " matched, then a difference " + tape.difference;
}

// Decodes into a local recording and moves it to the tape only on success, so a failed load leaves
// the tape's recording as it was. TapeStartReplay plays whatever was loaded here.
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
  // Checked before the buffer is allocated, so the file's size cannot ask for more than the limit.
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
  // If the file ended early or a read failed, the buffer is cut to what arrived and
  // DecodeRecording judges it.
  bytes.resize(have);
  Recording recording;
  if (!DecodeRecording(bytes.data(), bytes.size(), recording, error)) return false;
  tape.recording = std::move(recording);
  return true;
}

void TapeStartReplay(bool validating) {
  ResetRun();
  tape.end = MachineEndProgram;
  tape.mode = TapeMode::kReplaying;
  tape.validating = validating;
  tape.next = 0;
  tape.refresh = 0;
  StartReplayFiles();
}

// Only the first call does the work; later ones return exitCode unchanged. A recording also keeps
// the game's exit code, while a replay answers 0 for a match or a stop and 1 for a difference.
int TapeProgramEnds(int exitCode, const uint8_t* textMemory) {
  if (tape.ended || tape.mode == TapeMode::kOff) return exitCode;
  tape.ended = true;
  if (tape.mode == TapeMode::kRecording) {
    // The hooks come off first, so file opens made from here on are not taken for the game's.
    SetFileOpenHooks(nullptr, nullptr);
    RecordedEnd& end = tape.recording.end;
    end.exitCode = exitCode;
    end.last.refresh = tape.refresh;
    ReadState(end.last);
    end.textLines = TextLines(textMemory);
    // Set before WriteRecording, which encodes the recording as it stands.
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
  // A difference already found is kept, and the end is not compared.
  if (tape.difference.empty()) {
    // Key bytes after the last wait went nowhere when recorded either.
    std::vector<TapeEvent>& events = tape.recording.events;
    while (tape.next < events.size() && (events[tape.next].kind == SeamEvent::kKeyByte ||
                                         events[tape.next].kind == SeamEvent::kKeyBetween)) {
      ++tape.next;
    }
    const RecordedEnd& end = tape.recording.end;
    if (tape.next < events.size()) {
      // The refresh moves to that of the first event left over, so the message names the place
      // where the recording went on.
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
      // A matching end counts as one more checkpoint: 12 matched during play become 13.
      if (tape.difference.empty()) ++tape.checkpointsMatched;
    }
  }
  // Flushed first so that the game's own output comes before the result, even when that goes to
  // stderr.
  std::fflush(stdout);
  PrintReplayResult(tape.validating ? stdout : stderr);
  std::fflush(stdout);
  return tape.difference.empty() ? 0 : 1;
}

