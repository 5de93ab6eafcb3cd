// The recording reader on any bytes: it either refuses them with a one-line
// reason or gives a recording that, written again, reads back as the same
// events, and whose summary can be made.
//
// An input that starts with 'B' is the rest taken as the events themselves:
// the harness compresses them and puts a good header and checksum around
// them, so that the fuzzer reaches the event reader, which the checksum and
// the compression keep almost every mutated whole file from.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/common/recording_format.h"

namespace {

std::vector<uint8_t> Wrapped(const uint8_t* body, size_t size) {
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, body, static_cast<uLong>(size), 1);
  std::vector<uint8_t> file(kRecordingMagic, kRecordingMagic + sizeof kRecordingMagic);
  auto fixed = [&](uint64_t value, int width) {
    for (int i = 0; i < width; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  fixed(kRecordingMajor, 2);
  fixed(kRecordingMinor, 2);
  fixed(38, 4);
  fixed(0, 8);
  fixed(0, 4);
  fixed(size, 4);
  fixed(packedSize, 4);
  fixed(0, 1);
  fixed(0, 1);
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  fixed(crc32(0, file.data(), static_cast<uInt>(file.size())), 4);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> wrapped;
  if (size > 0 && data[0] == 'B') {
    wrapped = Wrapped(data + 1, size - 1);
    data = wrapped.data();
    size = wrapped.size();
  }
  Recording recording;
  std::string error;
  if (!DecodeRecording(data, size, recording, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) FuzzFail("no one-line reason", 0);
    return 0;
  }
  RecordingSummary(recording);
  // The fastest level: what is checked is the events, not the compression.
  const std::vector<uint8_t> again = EncodeRecording(recording, 1);
  Recording reread;
  if (!DecodeRecording(again.data(), again.size(), reread, error)) FuzzFail("written again, it does not read", 0);
  if (reread.events.size() != recording.events.size() || reread.files.size() != recording.files.size() ||
      reread.checkpoints.size() != recording.checkpoints.size() ||
      reread.end.exitCode != recording.end.exitCode) {
    FuzzFail("written again, it reads as another recording", 0);
  }
  for (size_t i = 0; i < recording.events.size(); ++i) {
    if (reread.events[i].kind != recording.events[i].kind ||
        reread.events[i].value != recording.events[i].value) {
      FuzzFail("written again, an event differs", static_cast<long>(i));
    }
  }
  return 0;
}
