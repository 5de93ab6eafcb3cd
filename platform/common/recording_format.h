// The recording file: what the machine and the file layer handed the game's
// logic during one run, in the order the logic took it, with checkpoints of
// the game's state. docs/recording.md has the table of every field.
//
// Little-endian throughout. A fixed header (magic number, format version,
// the lengths), the program's version and the machine's name, then the
// events as one zlib stream, then the CRC-32 of everything before it. Inside
// the stream every event is a tag byte followed by unsigned LEB128 numbers
// (signed ones zigzag-coded); refreshes and tick counts are stored as the
// difference from the previous one, so that a frame without a key costs two
// or three bytes before compression and next to nothing after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kRecordingMagic[8] = {'E', 'M', 'R', 'C', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint16_t kRecordingMajor = 1;
constexpr uint16_t kRecordingMinor = 0;
constexpr char kRecordingExtension[] = "emrec";
// Limits a reader keeps to, so that no file makes it allocate without end.
constexpr uint32_t kRecordingMaxBody = 256u << 20;   // the events, uncompressed
constexpr uint32_t kRecordingMaxFileBytes = 16u << 20;
// A checkpoint every this many refreshes (one second of play).
constexpr uint64_t kCheckpointRefreshes = 60;

enum class SeamEvent : uint8_t {
  kWaitRetrace = 1,    // MachineWaitRetrace returned at this refresh
  kWaitInterrupt = 2,  // MachineWaitForInterrupt returned at this refresh
  kReadKey = 3,        // MachineReadKey returned this word at this refresh
  kKeyByte = 4,        // one byte went to the keyboard handler during the wait that follows
  kTicks = 5,          // MachineBiosTicks
  kTimeOfDay = 6,      // MachineTimeOfDay, in hundredths of a second since midnight
  kMemory = 7,         // MachineLargestFreeBlock
  kGraphicsMode = 8,   // MachineSetGraphicsMode's result (and its reason)
  kFile = 9,           // the file layer opened (or failed to open) a file for reading
  kCheckpoint = 10,    // the game's state at this refresh
  kEnd = 11,           // the program ended: exit code, last state, last text lines
  kKeyBetween = 12,    // one byte went to the handler outside a wait, right
                       // after the call before it returned
};

// The game's state in a checkpoint, field by field in this order.
enum CheckpointField {
  kFieldLevel,
  kFieldDirection,
  kFieldPlayerX,
  kFieldPlayerY,
  kFieldExactX,     // the double's bits
  kFieldExactY,     // the double's bits
  kFieldSpeed,      // the double's bits
  kFieldFrameCount,
  kFieldBeepPeriod,
  kFieldClicking,   // 1 when this frame starts a click
  kFieldOnExit,     // 1 when the player stands on the level's exit cell
  kCheckpointFields
};
const char* CheckpointFieldName(int field);
bool CheckpointFieldIsDouble(int field);

struct Checkpoint {
  uint64_t refresh = 0;
  int64_t fields[kCheckpointFields] = {};
};

// What a file open handed the logic.
enum class FileState : uint8_t {
  kMissing = 0,   // not there, or not openable (the open returned false)
  kContent = 1,   // opened: its bytes follow
  kPicture = 2,   // opened, a picture: its size and SHA-256 only
};

struct RecordedFile {
  std::string name;  // the name the logic asked for
  FileState state = FileState::kMissing;
  uint64_t size = 0;
  uint8_t sha256[32] = {};
  std::vector<uint8_t> bytes;  // kContent only
};

struct RecordedMode {
  bool ok = false;
  int32_t width = 0, height = 0;
  std::string reason;  // MachineFailureReason() when not ok
};

struct RecordedEnd {
  int32_t exitCode = 0;
  Checkpoint last;
  std::vector<std::string> textLines;  // the text screen's non-blank rows, code page 852
};

// One event; the large parts live in the recording's side tables.
struct TapeEvent {
  SeamEvent kind;
  uint64_t refresh;  // waits, key reads, checkpoints, the end
  int64_t value;     // key word or byte, ticks, time of day, memory, mode's result
  uint32_t index;    // into files, modes or checkpoints
};

struct Recording {
  uint16_t major = kRecordingMajor, minor = kRecordingMinor;
  std::string programVersion;
  std::string machine;         // "desktop", "sim", "web"
  int64_t recordedAt = 0;      // seconds since 1970-01-01 UTC
  int32_t utcOffsetSeconds = 0;  // east of UTC, when it was recorded
  std::vector<TapeEvent> events;
  std::vector<RecordedFile> files;
  std::vector<RecordedMode> modes;
  std::vector<Checkpoint> checkpoints;
  bool ended = false;
  RecordedEnd end;
};

// The whole file for a recording, its events compressed at zlib's level
// (9, the smallest, for files that are kept).
std::vector<uint8_t> EncodeRecording(const Recording& recording, int level = 9);

// Reads a whole file. False with a one-line reason ("not an Echo Maze
// recording", "cut short", "damaged: ...", "made by a newer Echo Maze ...")
// for anything that is not a complete, readable recording.
bool DecodeRecording(const uint8_t* data, size_t size, Recording& recording, std::string& error);

// The summary that --validate prints: recorded on, when, levels reached,
// frames, time played, how the game ended. One "key: value" per line.
std::string RecordingSummary(const Recording& recording);
