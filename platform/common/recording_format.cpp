/*
 * Turns a recording into the bytes of a file and back, and sums one up as text. The file is a
 * plain header, one compressed body of events and a CRC-32 over both. Encoding and decoding walk
 * the values in the same order, so a change on one side needs its match on the other. Refreshes
 * and tick counts are stored as steps from the value before, so both sides must carry the same
 * running totals. Decoding checks format, lengths and checksum before it inflates the body, and
 * gives the first failure as one line of text.
 */
#include "platform/common/recording_format.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/common/recording_codec.h"

namespace {

// The numbers after the magic take 2+2+4+8+4+4+4 = 28 bytes; the two length-prefixed texts that
// follow are not counted here.
constexpr size_t kFixedHeader = 36;  // magic to the compressed length
constexpr size_t kTrailer = 4;       // CRC-32

// Indexed by field number, so the order here must follow the kField constants.
const char* const kFieldNames[kCheckpointFields] = {
    "level",      "direction",  "playerX",  "playerY",  "exactX", "exactY",
    "speed",      "frameCount", "beepPeriod", "clicking", "onExit",
};

// ---- writing ----------------------------------------------------------------

struct Writer {
  std::vector<uint8_t> bytes;
  void Byte(uint8_t value) { bytes.push_back(value); }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // The test stands at the end of the loop so that zero still writes one byte.
  void Unsigned(uint64_t value) {
    do {
      uint8_t low = value & 0x7F;
      value >>= 7;
      Byte(static_cast<uint8_t>(low | (value != 0 ? 0x80 : 0)));
    } while (value != 0);
  }
  void Signed(int64_t value) {
    // Folds the sign into the lowest bit so that small negative values stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast would make each negative number ten bytes long.
    Unsigned((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
  }
  void Bytes(const void* data, size_t size) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  }
  void Text(const std::string& text) {
    Unsigned(text.size());
    Bytes(text.data(), text.size());
  }
  void Fixed(uint64_t value, int width) {
    // Lowest byte first, whatever the machine's own byte order.
    for (int i = 0; i < width; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
  }
};

void WriteFields(Writer& out, const Checkpoint& checkpoint) {
  // The count goes first so that ReadFields can step over fields it does not know.
  out.Unsigned(kCheckpointFields);
  for (int64_t value : checkpoint.fields) out.Signed(value);
}

std::vector<uint8_t> EncodeBody(const Recording& recording) {
  Writer out;
  uint64_t lastRefresh = 0;
  int64_t lastTicks = 0;
  // One running refresh serves waits, key reads, checkpoints and the end alike: refreshes 100 and
  // 160 are written as 100 and 60. The subtraction is unsigned and the step signed, so a refresh
  // lower than the last one also survives the round trip.
  auto refreshDelta = [&](uint64_t refresh) {
    out.Signed(static_cast<int64_t>(refresh - lastRefresh));
    lastRefresh = refresh;
  };
  for (const TapeEvent& event : recording.events) {
    out.Byte(static_cast<uint8_t>(event.kind));
    switch (event.kind) {
      case SeamEvent::kWaitRetrace:
      case SeamEvent::kWaitInterrupt: refreshDelta(event.refresh); break;
      case SeamEvent::kReadKey:
        refreshDelta(event.refresh);
        out.Unsigned(static_cast<uint64_t>(event.value));
        break;
      case SeamEvent::kKeyByte:
      case SeamEvent::kKeyBetween: out.Byte(static_cast<uint8_t>(event.value)); break;
      case SeamEvent::kTicks:
        out.Signed(event.value - lastTicks);
        lastTicks = event.value;
        break;
      case SeamEvent::kTimeOfDay:
      case SeamEvent::kMemory: out.Unsigned(static_cast<uint64_t>(event.value)); break;
      case SeamEvent::kGraphicsMode: {
        // The index itself is not written. DecodeBody numbers modes, files and checkpoints again
        // in the order they arrive.
        const RecordedMode& mode = recording.modes[event.index];
        out.Byte(mode.ok ? 1 : 0);
        out.Signed(mode.width);
        out.Signed(mode.height);
        out.Text(mode.reason);
        break;
      }
      case SeamEvent::kFile: {
        const RecordedFile& file = recording.files[event.index];
        out.Text(file.name);
        out.Byte(static_cast<uint8_t>(file.state));
        // Contents are kept whole, a picture only as its size and SHA-256; for the remaining state
        // nothing follows the state byte.
        if (file.state == FileState::kContent) {
          out.Unsigned(file.bytes.size());
          out.Bytes(file.bytes.data(), file.bytes.size());
        } else if (file.state == FileState::kPicture) {
          out.Unsigned(file.size);
          out.Bytes(file.sha256, sizeof file.sha256);
        }
        break;
      }
      case SeamEvent::kCheckpoint: {
        const Checkpoint& checkpoint = recording.checkpoints[event.index];
        refreshDelta(checkpoint.refresh);
        WriteFields(out, checkpoint);
        break;
      }
      case SeamEvent::kEnd: break;  // written once, below
    }
  }
  // The end comes after every event, since DecodeBody refuses anything behind it. A recording that
  // has not ended is encoded without one, and DecodeBody refuses that as well.
  if (recording.ended) {
    out.Byte(static_cast<uint8_t>(SeamEvent::kEnd));
    out.Signed(recording.end.exitCode);
    refreshDelta(recording.end.last.refresh);
    WriteFields(out, recording.end.last);
    out.Unsigned(recording.end.textLines.size());
    for (const std::string& line : recording.end.textLines) out.Text(line);
  }
  return out.bytes;
}

// ---- reading ----------------------------------------------------------------

struct Reader {
  // Both pointers borrow the caller's buffer, which must outlive the reader.
  const uint8_t* at;
  const uint8_t* end;
  // Once set it is never cleared, so a caller may read several values in a row and test once
  // afterwards. Until that test, what was read may be zeros or empty text.
  bool failed = false;
  bool More() const { return !failed && at < end; }
  uint8_t Byte() {
    if (at >= end) {
      failed = true;
      return 0;
    }
    return *at++;
  }
  uint64_t Unsigned() {
    uint64_t value = 0;
    // Ten bytes at most, at shifts 0 to 63. If the tenth still has its top bit set, the number is
    // too long and the read fails. Running out of input ends the loop too, because Byte then
    // returns 0.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t byte = Byte();
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    failed = true;
    return 0;
  }
  int64_t Signed() {
    const uint64_t raw = Unsigned();
    // Undoes Writer::Signed: 5 gives 2 with the low bit set, and 2 ^ -1 is -3.
    return static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
  }
  bool Take(void* target, size_t size) {
    if (static_cast<size_t>(end - at) < size) {
      failed = true;
      return false;
    }
    std::memcpy(target, at, size);
    at += size;
    return true;
  }
  std::string Text(size_t limit) {
    const uint64_t size = Unsigned();
    // The length is compared with what is left before anything is built from it, so a false length
    // can neither read past the end nor cause a huge allocation.
    if (failed || size > limit || size > static_cast<uint64_t>(end - at)) {
      failed = true;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(at), static_cast<size_t>(size));
    at += size;
    return text;
  }
  uint64_t Fixed(int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(Byte()) << (8 * i);
    return value;
  }
};

// Fields of a newer minor version beyond the ones known are skipped.
bool ReadFields(Reader& in, Checkpoint& checkpoint) {
  const uint64_t count = in.Unsigned();
  // Fewer fields than are known would leave some unset, so that is refused; the upper limit bounds
  // the loop when the count is damaged.
  if (count < kCheckpointFields || count > 1024) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const int64_t value = in.Signed();
    if (i < kCheckpointFields) checkpoint.fields[i] = value;
  }
  return !in.failed;
}

bool DecodeBody(Reader& in, Recording& recording, std::string& error) {
  uint64_t lastRefresh = 0;
  int64_t lastTicks = 0;
  auto refreshFrom = [&](Reader& from) {
    lastRefresh += static_cast<uint64_t>(from.Signed());
    return lastRefresh;
  };
  auto fail = [&](const char* what) {
    char line[160];
    // The failing event has not been appended yet, so the size of events is its number, counted
    // from zero.
    std::snprintf(line, sizeof line, "damaged: %s at event %zu", what, recording.events.size());
    error = line;
    return false;
  };
  while (in.More()) {
    if (recording.ended) return fail("events after the end");
    const uint8_t tag = in.Byte();
    // Kinds that store no refresh of their own take the last one read: a key byte after a wait at
    // refresh 160 gets 160. An unknown tag falls through to the default case.
    TapeEvent event{static_cast<SeamEvent>(tag), lastRefresh, 0, 0};
    switch (event.kind) {
      case SeamEvent::kWaitRetrace:
      case SeamEvent::kWaitInterrupt: event.refresh = refreshFrom(in); break;
      case SeamEvent::kReadKey:
        event.refresh = refreshFrom(in);
        event.value = static_cast<int64_t>(in.Unsigned());
        if (event.value > 0xFFFF) return fail("a key word out of range");
        break;
      case SeamEvent::kKeyByte:
      case SeamEvent::kKeyBetween: event.value = in.Byte(); break;
      case SeamEvent::kTicks: {
        // A tick count is a 32-bit value: so is every step between two.
        const int64_t step = in.Signed();
        // Any two 32-bit values differ by less than 2^33, so a real step passes, and the bound
        // keeps the addition below from overflowing.
        if (step > (int64_t{1} << 33) || step < -(int64_t{1} << 33)) return fail("a tick count out of range");
        lastTicks += step;
        if (lastTicks > INT32_MAX || lastTicks < INT32_MIN) return fail("a tick count out of range");
        event.value = lastTicks;
        break;
      }
      case SeamEvent::kTimeOfDay:
        event.value = static_cast<int64_t>(in.Unsigned());
        if (event.value >= 24 * 60 * 60 * 100) return fail("a time of day out of range");
        break;
      // Clearing the top bit keeps the value from turning negative in the cast.
      case SeamEvent::kMemory: event.value = static_cast<int64_t>(in.Unsigned() & INT64_MAX); break;
      case SeamEvent::kGraphicsMode: {
        RecordedMode mode;
        mode.ok = in.Byte() != 0;
        mode.width = static_cast<int32_t>(in.Signed());
        mode.height = static_cast<int32_t>(in.Signed());
        mode.reason = in.Text(256);
        event.value = mode.ok ? 1 : 0;
        event.index = static_cast<uint32_t>(recording.modes.size());
        recording.modes.push_back(std::move(mode));
        break;
      }
      case SeamEvent::kFile: {
        RecordedFile file;
        file.name = in.Text(255);
        // When the input ran out the name is empty too; testing failed first lets that be reported
        // as an event cut short. A NUL inside would end the name early wherever it is used as a C
        // string.
        if (!in.failed && (file.name.empty() || file.name.find('\0') != std::string::npos)) {
          return fail("a file without a name");
        }
        const uint8_t state = in.Byte();
        if (state > 2) return fail("a file of unknown state");
        file.state = static_cast<FileState>(state);
        if (file.state == FileState::kContent) {
          const uint64_t size = in.Unsigned();
          // Checked before the copy, as in Text. The break leaves only the switch; the test of
          // failed after it ends the loop, and this file is not added.
          if (size > kRecordingMaxFileBytes || size > static_cast<uint64_t>(in.end - in.at)) {
            in.failed = true;
            break;
          }
          file.size = size;
          file.bytes.assign(in.at, in.at + size);
          in.at += size;
        } else if (file.state == FileState::kPicture) {
          file.size = in.Unsigned();
          in.Take(file.sha256, sizeof file.sha256);
        }
        event.index = static_cast<uint32_t>(recording.files.size());
        recording.files.push_back(std::move(file));
        break;
      }
      case SeamEvent::kCheckpoint: {
        Checkpoint checkpoint;
        checkpoint.refresh = refreshFrom(in);
        if (!ReadFields(in, checkpoint)) return fail("a checkpoint that does not decode");
        event.refresh = checkpoint.refresh;
        event.index = static_cast<uint32_t>(recording.checkpoints.size());
        recording.checkpoints.push_back(checkpoint);
        break;
      }
      case SeamEvent::kEnd: {
        recording.end.exitCode = static_cast<int32_t>(in.Signed());
        recording.end.last.refresh = refreshFrom(in);
        if (!ReadFields(in, recording.end.last)) return fail("an end that does not decode");
        const uint64_t lines = in.Unsigned();
        if (lines > 25) return fail("an end with too many text lines");
        // At most 25 lines of at most 80 bytes; a line cut short stops the loop at once.
        for (uint64_t i = 0; i < lines && !in.failed; ++i) recording.end.textLines.push_back(in.Text(80));
        recording.ended = true;
        // The end lives in recording.end and not among the events, so the append below is skipped.
        // If its lines were cut short, More stops the loop and the check after it reports that.
        continue;
      }
      default: return fail("an unknown event");
    }
    if (in.failed) break;
    recording.events.push_back(event);
  }
  if (in.failed) return fail("an event cut short");
  if (!recording.ended) {
    error = "damaged: the recording has no end";
    return false;
  }
  return true;
}

}  // namespace

const char* CheckpointFieldName(int field) {
  return field >= 0 && field < kCheckpointFields ? kFieldNames[field] : "?";
}

bool CheckpointFieldIsDouble(int field) {
  return field == kFieldExactX || field == kFieldExactY || field == kFieldSpeed;
}

std::vector<uint8_t> EncodeRecording(const Recording& recording, int level) {
  const std::vector<uint8_t> body = EncodeBody(recording);
  std::vector<uint8_t> packed;
  // An empty result means the compression failed; a successful one holds at least the header.
  if (!DeflateStream(body.data(), body.size(), level, packed)) return {};

  Writer out;
  out.Bytes(kRecordingMagic, sizeof kRecordingMagic);
  out.Fixed(recording.major, 2);
  out.Fixed(recording.minor, 2);
  // Everything before the compressed body, with one length byte for each text: a version of 3
  // bytes and a machine of 5 give 36 + 2 + 3 + 5 = 46.
  const size_t headerBytes = kFixedHeader + 2 + recording.programVersion.size() + recording.machine.size();
  out.Fixed(headerBytes, 4);
  out.Fixed(static_cast<uint64_t>(recording.recordedAt), 8);
  // A negative offset is stored as its 32-bit pattern, -3600 as FFFFF1F0, and DecodeRecording
  // casts it back through int32_t.
  out.Fixed(static_cast<uint32_t>(recording.utcOffsetSeconds), 4);
  out.Fixed(body.size(), 4);
  out.Fixed(packed.size(), 4);
  out.Byte(static_cast<uint8_t>(recording.programVersion.size()));
  out.Bytes(recording.programVersion.data(), recording.programVersion.size());
  out.Byte(static_cast<uint8_t>(recording.machine.size()));
  out.Bytes(recording.machine.data(), recording.machine.size());
  out.Bytes(packed.data(), packed.size());
  // The checksum covers all the bytes written so far, so it has to come last.
  out.Fixed(Crc32Of(out.bytes.data(), out.bytes.size()), 4);
  return out.bytes;
}

bool DecodeRecording(const uint8_t* data, size_t size, Recording& recording, std::string& error) {
  // Nothing of an earlier recording stays. After a failure the parts already read remain, so the
  // result counts only when true is returned.
  recording = Recording{};
  if (size < sizeof kRecordingMagic || std::memcmp(data, kRecordingMagic, sizeof kRecordingMagic) != 0) {
    error = "not an Echo Maze recording";
    return false;
  }
  Reader in{data + sizeof kRecordingMagic, data + size};
  // From here on the fixed header is known to be there, and the reads up to packedBytes cannot run
  // out.
  if (size < kFixedHeader + 2 + kTrailer) {
    error = "cut short: " + std::to_string(size) + " bytes, too few for a recording";
    return false;
  }
  recording.major = static_cast<uint16_t>(in.Fixed(2));
  recording.minor = static_cast<uint16_t>(in.Fixed(2));
  // Tested before the other fields are read, as another major version may lay them out
  // differently. A different minor version is accepted.
  if (recording.major != kRecordingMajor) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "made in recording format %u.%u, which this Echo Maze (format %u.%u) cannot read%s",
                  recording.major, recording.minor, kRecordingMajor, kRecordingMinor,
                  recording.major > kRecordingMajor ? ": a newer Echo Maze plays it" : "");
    error = line;
    return false;
  }
  const uint64_t headerBytes = in.Fixed(4);
  recording.recordedAt = static_cast<int64_t>(in.Fixed(8));
  // About 35,000 years either side of 1970: any real date, and room for the
  // local time's offset.
  if (recording.recordedAt > (int64_t{1} << 40) || recording.recordedAt < -(int64_t{1} << 40)) {
    error = "damaged: a date of recording out of range";
    return false;
  }
  recording.utcOffsetSeconds = static_cast<int32_t>(static_cast<uint32_t>(in.Fixed(4)));
  const uint64_t bodyBytes = in.Fixed(4);
  const uint64_t packedBytes = in.Fixed(4);
  // Summed in 64 bits, since two 32-bit lengths can add up to more than 32 bits hold.
  const uint64_t expected = headerBytes + packedBytes + kTrailer;
  if (headerBytes < kFixedHeader + 2 || headerBytes > size) {
    error = size < headerBytes ? "cut short in its header" : "damaged: a header of a wrong length";
    return false;
  }
  // The size must match exactly. Testing it ahead of the checksum lets a half-copied file be
  // called cut short and not merely damaged.
  if (size < expected) {
    error = "cut short: " + std::to_string(size) + " of " + std::to_string(expected) + " bytes";
    return false;
  }
  if (size > expected) {
    error = "damaged: " + std::to_string(size - expected) + " bytes after its end";
    return false;
  }
  uint32_t stored = 0;
  // Taken straight from the last four bytes, because the reader still stands in the header.
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(data[size - 4 + static_cast<size_t>(i)]) << (8 * i);
  if (Crc32Of(data, size - kTrailer) != stored) {
    error = "damaged: its checksum does not match";
    return false;
  }
  // Both text lengths are clamped to the bytes left in the file. A text that runs beyond the
  // header into the body is caught just below, where the position is compared with headerBytes.
  const size_t versionLength = in.Byte();
  recording.programVersion = std::string(reinterpret_cast<const char*>(in.at),
                                         std::min<size_t>(versionLength, static_cast<size_t>(in.end - in.at)));
  in.at += recording.programVersion.size();
  const size_t machineLength = in.Byte();
  recording.machine = std::string(reinterpret_cast<const char*>(in.at),
                                  std::min<size_t>(machineLength, static_cast<size_t>(in.end - in.at)));
  in.at += recording.machine.size();
  if (static_cast<uint64_t>(in.at - data) != headerBytes) {
    // A newer minor version may add header fields: they are skipped.
    if (static_cast<uint64_t>(in.at - data) > headerBytes) {
      error = "damaged: its header does not add up";
      return false;
    }
    in.at = data + headerBytes;
  }
  // Deflate shrinks by at most about 1032 to 1: a larger claim is false, and
  // is refused before anything is allocated for it.
  if (bodyBytes > kRecordingMaxBody || bodyBytes > packedBytes * 1032 + 64) {
    error = "damaged: its events would take " + std::to_string(bodyBytes) + " bytes";
    return false;
  }
  std::vector<uint8_t> body;
  if (!InflateStream(in.at, static_cast<size_t>(packedBytes), static_cast<size_t>(bodyBytes),
                     body)) {
    error = "damaged: its events do not decompress";
    return false;
  }
  Reader events{body.data(), body.data() + body.size()};
  return DecodeBody(events, recording, error);
}

std::string RecordingSummary(const Recording& recording) {
  char line[256];
  std::string text;
  auto add = [&](const char* key, const std::string& value) {
    text += key;
    text += ": ";
    text += value;
    text += "\n";
  };
  add("recorded on", recording.machine + " by Echo Maze " + recording.programVersion);
  const int64_t local = recording.recordedAt + recording.utcOffsetSeconds;
  // Rounds down also before 1970, where plain division would round towards zero: -1 second gives
  // day -1, and secondOfDay becomes 86399, or 23:59:59.
  const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  const int64_t secondOfDay = local - days * 86400;
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  const int64_t z = days + 719468;
  // An era is 400 years, or 146097 days. Years are counted from 1 March, so the leap day falls at
  // a year's end. Day 0 has z 719468, which is era 4, day 135080, year 369 and day of year 306.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months from March, 0 to 11, where each five take 153 days. Day of year 306 gives month 10, so
  // January, and day 1; January and February belong to the next civil year, hence 369 + 1600 + 1 =
  // 1970.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  // The sign is printed apart from the digits, so -12600 seconds, or -210 minutes, reads -0330.
  const int offset = recording.utcOffsetSeconds / 60;
  std::snprintf(line, sizeof line, "%04" PRId64 "-%02" PRId64 "-%02" PRId64 " %02" PRId64 ":%02" PRId64
                ":%02" PRId64 " %c%02d%02d", year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60,
                secondOfDay % 60, offset < 0 ? '-' : '+', (offset < 0 ? -offset : offset) / 60,
                (offset < 0 ? -offset : offset) % 60);
  add("when", line);
  // Levels count from zero, so a highest of 2 prints 3, while none at all prints 0. The end is
  // looked at as well, since it may lie beyond the last checkpoint. The cap at 1000 keeps the + 1
  // from overflowing on an absurd value.
  int64_t highest = -1;
  for (const Checkpoint& checkpoint : recording.checkpoints) {
    if (checkpoint.fields[kFieldLevel] > highest) highest = checkpoint.fields[kFieldLevel];
  }
  if (recording.end.last.fields[kFieldLevel] > highest) highest = recording.end.last.fields[kFieldLevel];
  add("levels reached", std::to_string(highest < 0 ? 0 : std::min<int64_t>(highest, 1000) + 1));
  add("frames", std::to_string(recording.end.last.fields[kFieldFrameCount]));
  const uint64_t refreshes = recording.end.last.refresh;
  // Counts 60 refreshes to the second: 4000 of them print as 1:06.66. Minutes are not carried into
  // hours.
  std::snprintf(line, sizeof line, "%" PRIu64 ":%02" PRIu64 ".%02" PRIu64 " (%" PRIu64 " refreshes)",
                refreshes / 3600, refreshes / 60 % 60, refreshes % 60 * 100 / 60, refreshes);
  add("time played", line);
  const int code = recording.end.exitCode;
  std::string ending;
  // The third level is number 2. Exit code 0 alone does not mean a win; the player must also stand
  // on the exit there.
  if (code == 0 && recording.end.last.fields[kFieldOnExit] != 0 &&
      recording.end.last.fields[kFieldLevel] == 2) {
    ending = "won: the third level's exit found";
  } else if (code == 0) {
    ending = "quit";
  } else if (code > 128 && code < 160) {
    ending = "stopped by signal " + std::to_string(code - 128);
  } else {
    ending = "stopped with exit code " + std::to_string(code);
  }
  add("ended", ending + " (exit code " + std::to_string(code) + ")");
  return text;
}
