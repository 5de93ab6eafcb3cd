// The recording format: every kind of event written and read back, what a
// newer minor version may add, and every prefix of a file refused.
#include "platform/common/recording_format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {

// Builds one recording that the tests below share. Each event holds its kind, refresh, value and
// index; for graphics modes, files and checkpoints the index is the position in the vector of that
// name. The refresh numbers never fall from one event to the next (0, 5, 6, 60, 61). Several tests
// expect exact values from here, so a change must be made there too.
Recording Sample() {
  Recording r;
  r.programVersion = "1.2.3";
  r.machine = "sim";
  r.recordedAt = 1798761590;  // 2026-12-31 23:59:50 UTC
  // Minus 5400 seconds is an offset of -01:30: negative and not a whole hour, so both the sign and
  // the minutes are put to the test.
  r.utcOffsetSeconds = -90 * 60;
  r.events.push_back({SeamEvent::kTicks, 0, 1573030, 0});
  r.events.push_back({SeamEvent::kTimeOfDay, 0, 8639999, 0});
  // Needs more than 32 bits, so a value cut to 32 bits would come back as 0.
  r.events.push_back({SeamEvent::kMemory, 0, int64_t{1} << 40, 0});
  r.modes.push_back({false, 640, 480, "no display"});
  r.events.push_back({SeamEvent::kGraphicsMode, 0, 0, 0});
  r.modes.push_back({true, 800, 600, ""});
  r.events.push_back({SeamEvent::kGraphicsMode, 0, 1, 1});
  RecordedFile config{"VESK.CFG", FileState::kContent, 3, {}, {1, 2, 3}};
  r.files.push_back(config);
  r.events.push_back({SeamEvent::kFile, 0, 0, 0});
  // A picture is kept as size and hash, without its bytes. The size 70000 does not fit in 16 bits.
  RecordedFile picture{"tex1.bmp", FileState::kPicture, 70000, {}, {}};
  for (int i = 0; i < 32; ++i) picture.sha256[i] = static_cast<uint8_t>(i * 7);
  r.files.push_back(picture);
  r.events.push_back({SeamEvent::kFile, 0, 0, 1});
  r.files.push_back({"SAVEGAME.SAV", FileState::kMissing, 0, {}, {}});
  r.events.push_back({SeamEvent::kFile, 0, 0, 2});
  r.events.push_back({SeamEvent::kKeyByte, 0, 0x39, 0});
  r.events.push_back({SeamEvent::kWaitInterrupt, 5, 0, 0});
  r.events.push_back({SeamEvent::kKeyBetween, 5, 0xB9, 0});
  r.events.push_back({SeamEvent::kWaitRetrace, 6, 0, 0});
  r.events.push_back({SeamEvent::kTicks, 6, 3, 0});  // past midnight: the count starts again
  Checkpoint checkpoint;
  checkpoint.refresh = 60;
  // Gives 0, -1000, -2000 and so on, so negative fields are covered.
  for (int i = 0; i < kCheckpointFields; ++i) checkpoint.fields[i] = -1000 * i;
  r.checkpoints.push_back(checkpoint);
  r.events.push_back({SeamEvent::kCheckpoint, 60, 0, 0});
  r.events.push_back({SeamEvent::kReadKey, 61, 0x011B, 0});
  r.ended = true;
  r.end.exitCode = 3;
  r.end.last = checkpoint;
  r.end.last.refresh = 61;
  r.end.textLines = {"Echo Maze", "2 frames"};
  return r;
}

TEST(RecordingFormat, EveryEventComesBackAsWritten) {
  const Recording written = Sample();
  const std::vector<uint8_t> bytes = EncodeRecording(written);
  Recording read;
  std::string error;
  ASSERT_TRUE(DecodeRecording(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_EQ(read.programVersion, "1.2.3");
  EXPECT_EQ(read.machine, "sim");
  EXPECT_EQ(read.recordedAt, written.recordedAt);
  EXPECT_EQ(read.utcOffsetSeconds, -90 * 60);
  // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
  ASSERT_EQ(read.events.size(), written.events.size());
  for (size_t i = 0; i < read.events.size(); ++i) {
    EXPECT_EQ(read.events[i].kind, written.events[i].kind) << i;
    EXPECT_EQ(read.events[i].value, written.events[i].value) << i;
    EXPECT_EQ(read.events[i].index, written.events[i].index) << i;
    // The event's refresh is compared for these two kinds only (6 and 61); the checkpoint's
    // refresh is checked further down through its own record.
    if (read.events[i].kind == SeamEvent::kWaitRetrace || read.events[i].kind == SeamEvent::kReadKey) {
      EXPECT_EQ(read.events[i].refresh, written.events[i].refresh) << i;
    }
  }
  ASSERT_EQ(read.modes.size(), 2u);
  EXPECT_EQ(read.modes[0].reason, "no display");
  EXPECT_EQ(read.modes[1].width, 800);
  ASSERT_EQ(read.files.size(), 3u);
  EXPECT_EQ(read.files[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(read.files[1].size, 70000u);
  EXPECT_EQ(std::memcmp(read.files[1].sha256, written.files[1].sha256, 32), 0);
  EXPECT_EQ(read.files[2].state, FileState::kMissing);
  ASSERT_EQ(read.checkpoints.size(), 1u);
  EXPECT_EQ(read.checkpoints[0].refresh, 60u);
  EXPECT_EQ(read.checkpoints[0].fields[kCheckpointFields - 1], -1000 * (kCheckpointFields - 1));
  EXPECT_EQ(read.end.exitCode, 3);
  EXPECT_EQ(read.end.last.refresh, 61u);
  EXPECT_EQ(read.end.textLines, written.end.textLines);
}

TEST(RecordingFormat, SummaryGivesLocalTimeAndHowTheGameEnded) {
  Recording r = Sample();
  const std::string summary = RecordingSummary(r);
  // 23:59:50 UTC less one and a half hours is 22:29:50 on the same day.
  EXPECT_NE(summary.find("when: 2026-12-31 22:29:50 -0130\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("ended: stopped with exit code 3 (exit code 3)\n"), std::string::npos);
  // At 60 refreshes a second, 61 are one second and one refresh.
  EXPECT_NE(summary.find("time played: 0:01.01 (61 refreshes)\n"), std::string::npos) << summary;
}

TEST(RecordingFormat, EveryPrefixIsRefusedWithAReason) {
  const std::vector<uint8_t> bytes = EncodeRecording(Sample());
  // Stops one byte short of the whole file, which is the one length that has to decode.
  for (size_t size = 0; size < bytes.size(); ++size) {
    // A new error string for each length, so that an earlier message cannot satisfy the check for
    // a reason.
    Recording read;
    std::string error;
    EXPECT_FALSE(DecodeRecording(bytes.data(), size, read, error)) << size;
    EXPECT_FALSE(error.empty()) << size;
    EXPECT_EQ(error.find('\n'), std::string::npos) << size;
  }
}

TEST(RecordingFormat, NewerMinorVersionAddsFieldsThatAreSkipped) {
  // A header two bytes longer and a checkpoint with one field more.
  std::vector<uint8_t> body = {static_cast<uint8_t>(SeamEvent::kCheckpoint), 120,
                               kCheckpointFields + 1};
  // Zigzag coding stores a value n of zero or more as 2 * n, so field i holds i. The loop runs one
  // past the known fields to write the extra one.
  for (int i = 0; i <= kCheckpointFields; ++i) body.push_back(static_cast<uint8_t>(2 * i));
  // The end record keeps the usual number of fields; only the checkpoint above has one more.
  body.insert(body.end(), {static_cast<uint8_t>(SeamEvent::kEnd), 0, 0, kCheckpointFields});
  for (int i = 0; i < kCheckpointFields; ++i) body.push_back(0);
  body.push_back(0);
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(body.size())));
  // Holds the buffer's capacity going in and the compressed length coming out.
  uLongf packedSize = packed.size();
  ASSERT_EQ(compress2(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()), 9), Z_OK);
  std::vector<uint8_t> file(kRecordingMagic, kRecordingMagic + 8);
  // Appends a number in width bytes, lowest byte first: fixed(40, 4) adds 40, 0, 0, 0.
  auto fixed = [&](uint64_t value, int width) {
    for (int i = 0; i < width; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  fixed(kRecordingMajor, 2);
  fixed(kRecordingMinor + 1, 2);
  // The header length, counted from the start of the file. The magic and the fixed fields take 8 +
  // 2 + 2 + 4 + 8 + 4 + 4 + 4 = 36 bytes, the two single zero bytes 2 and the unknown field 2, in
  // all 40. A longer header must change this number too.
  fixed(36 + 2 + 2, 4);
  fixed(0, 8);
  fixed(0, 4);
  fixed(body.size(), 4);
  fixed(packedSize, 4);
  fixed(0, 1);
  fixed(0, 1);
  fixed(0xBEEF, 2);  // a header field this version does not know
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
  // The checksum covers everything before it, magic and header included, so it has to be computed
  // and appended last.
  fixed(crc32(0, file.data(), static_cast<uInt>(file.size())), 4);
  Recording read;
  std::string error;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), read, error)) << error;
  ASSERT_EQ(read.checkpoints.size(), 1u);
  EXPECT_EQ(read.checkpoints[0].refresh, 60u);  // zigzag 120
  EXPECT_EQ(read.checkpoints[0].fields[kFieldDirection], 1);  // zigzag: 2 is 1
}

}  // namespace
