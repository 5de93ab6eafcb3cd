// The sim itself: DAC access, the virtual clock, key delivery, the ends of a
// run and the pictures.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/sim/sim_machine.h"

namespace {

class SimMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
  }
  void TearDown() override { SimReset(); }
};

std::vector<uint8_t> received;
void RecordByte(uint8_t byte) { received.push_back(byte); }

TEST_F(SimMachineTest, DacWritesAdvanceTheIndexAndKeepSixBits) {
  MachineDacWriteIndex(255);
  for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x41}, uint8_t{0x80}, uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    MachineDacWriteData(value);
  }
  EXPECT_EQ(SimDac().entries[255][0], 63);
  EXPECT_EQ(SimDac().entries[255][1], 1);
  EXPECT_EQ(SimDac().entries[255][2], 0);
  EXPECT_EQ(SimDac().entries[0][0], 1);  // the index wraps to entry 0
  MachineDacReadIndex(0);
  EXPECT_EQ(MachineDacReadData(), 1);
  EXPECT_EQ(MachineDacReadData(), 2);
  EXPECT_EQ(MachineDacReadData(), 3);
  EXPECT_EQ(MachineDacReadData(), 0);  // entry 1, red
}

TEST_F(SimMachineTest, TicksFollowVirtualSeconds) {
  struct Case {
    int64_t units;
    int64_t ticks;
  } cases[] = {
      {0, 0},
      {kSimUnitsPerSecond, 18},               // 18.2065
      {kSimUnitsPerSecond * 10000, 182065},   // exact
      {kSimUnitsPerSecond * 3600, 65543},     // 65543.4
      {kSimUnitsPerRefresh * 216000, 65543},  // 216000 refreshes: one hour
  };
  for (const Case& c : cases) EXPECT_EQ(SimTicksElapsed(c.units), c.ticks) << c.units;
  for (int64_t units : {int64_t{0}, int64_t{1}, int64_t{32955}, kSimUnitsPerSecond * 7 + 3}) {
    int64_t next = SimNextTickTime(units);
    EXPECT_GT(next, units);
    EXPECT_EQ(SimTicksElapsed(next), SimTicksElapsed(units) + 1);
    EXPECT_EQ(SimTicksElapsed(next - 1), SimTicksElapsed(units));
  }
}

TEST_F(SimMachineTest, TickCountStartsWhereSetAndRestartsAtMidnight) {
  SimSetStartTicks(kBiosTicksPerDay - 1);
  EXPECT_EQ(MachineBiosTicks(), kBiosTicksPerDay - 1);
  for (int i = 0; i < 60; ++i) MachineWaitRetrace();  // one second: 18 ticks
  EXPECT_EQ(MachineBiosTicks(), 17);
  EXPECT_EQ(SimBiosTicksAt(1000, kSimUnitsPerSecond), 1018);
}

TEST_F(SimMachineTest, TimeOfDayRunsFromItsStart) {
  SimSetStartTimeOfDay(23, 59, 59, 99);
  int h, m, s, hs;
  MachineTimeOfDay(h, m, s, hs);
  EXPECT_EQ(h * 1000000 + m * 10000 + s * 100 + hs, 23595999);
  MachineWaitRetrace();  // 1/60 s: one hundredth and a bit
  MachineTimeOfDay(h, m, s, hs);
  EXPECT_EQ(h * 1000000 + m * 10000 + s * 100 + hs, 0);
}

TEST_F(SimMachineTest, KeyBytesArriveAtTheirRefreshInOrder) {
  received.clear();
  MachineSetKeyboardHandler(RecordByte);
  SimQueueKeyByte(3, 0xE0);
  SimQueueKeyByte(5, 0x01);
  SimQueueKeyByte(3, 0x48);
  MachineWaitRetrace();
  MachineWaitRetrace();
  EXPECT_TRUE(received.empty());
  MachineWaitRetrace();
  EXPECT_EQ(SimRetraceCount(), 3u);
  EXPECT_EQ(received, (std::vector<uint8_t>{0xE0, 0x48}));
  MachineWaitRetrace();
  MachineWaitRetrace();
  EXPECT_EQ(received, (std::vector<uint8_t>{0xE0, 0x48, 0x01}));
}

TEST_F(SimMachineTest, WaitForInterruptStopsAtTheNextTickOrKey) {
  received.clear();
  MachineSetKeyboardHandler(RecordByte);
  SimQueueKeyByte(100, 0x39);
  MachineWaitForInterrupt();  // the first tick comes first
  EXPECT_EQ(SimVirtualUnits(), SimNextTickTime(0));
  EXPECT_EQ(MachineBiosTicks(), 1);
  EXPECT_TRUE(received.empty());
  while (received.empty()) MachineWaitForInterrupt();
  EXPECT_EQ(SimVirtualUnits(), SimRefreshStart(100));
  EXPECT_EQ(SimRetraceCount(), 100u);
}

TEST_F(SimMachineTest, WaitingWithNoKeysLeftEndsTheRun) {
  try {
    MachineWaitForInterrupt();
    FAIL() << "the run went on";
  } catch (const SimProgramEnded& ended) {
    EXPECT_EQ(ended.code, kSimExitScriptEnded);
  }
  EXPECT_THROW(MachineReadKey(), SimProgramEnded);
}

TEST_F(SimMachineTest, BiosKeysComeInOrder) {
  SimQueueBiosKey(0x1C0D);
  SimQueueBiosKey(0x48E0);
  EXPECT_EQ(MachineReadKey(), 0x1C0D);
  EXPECT_EQ(MachineReadKey(), 0x48E0);
  EXPECT_GT(SimVirtualUnits(), 0);
}

TEST_F(SimMachineTest, RefreshLimitEndsTheRun) {
  SimSetMaxRefreshes(10);
  for (int i = 0; i < 10; ++i) MachineWaitRetrace();
  try {
    MachineWaitRetrace();
    FAIL() << "the run went on";
  } catch (const SimProgramEnded& ended) {
    EXPECT_EQ(ended.code, kSimExitRefreshLimit);
  }
}

TEST_F(SimMachineTest, SpeakerChangesAreLoggedWithTimeAndQuantisedPitch) {
  MachineWaitRetrace();
  MachineSpeakerOn(2000);
  MachineSpeakerOn(2000);  // no change
  MachineWaitRetrace();
  MachineSpeakerOff();
  MachineSpeakerOff();
  MachineSpeakerOn(0);
  ASSERT_EQ(SimSpeakerEventCount(), 2u);
  EXPECT_EQ(SimSpeakerEventAt(0).retrace, 1u);
  EXPECT_EQ(SimSpeakerEventAt(0).units, kSimUnitsPerRefresh);
  EXPECT_EQ(SimSpeakerEventAt(0).divisor, 596u);     // 1193046 div 2000
  EXPECT_EQ(SimSpeakerEventAt(0).frequency, 2002u);  // 1193182 / 596 = 2001.98
  EXPECT_EQ(SimSpeakerEventAt(1).retrace, 2u);
  EXPECT_EQ(SimSpeakerEventAt(1).frequency, 0u);
  EXPECT_EQ(SimSpeakerEventAt(1).divisor, 0u);
  EXPECT_EQ(SimQuantisedFrequency(65535), 66288u);   // divisor 18
  EXPECT_EQ(SimQuantisedFrequency(1), 18u);  // the timer's divisor has 16 bits
}

TEST_F(SimMachineTest, EveryFrequencySetupCanSetGetsTheDivisor1193046DivF) {
  // Setup offers 100 to 9000 Hz in steps of 25. The divisor is the whole
  // quotient d with d * f <= 1193046 < (d + 1) * f; the logged frequency is
  // 1193182 / d to the nearest Hz.
  struct Known {
    uint16_t requested;
    uint32_t divisor, tone;
  };
  for (const Known& k : {Known{100, 11930, 100}, Known{125, 9544, 125}, Known{2000, 596, 2002},
                         Known{2975, 401, 2976}, Known{9000, 132, 9039}}) {
    SimReset();
    MachineSpeakerOn(k.requested);
    ASSERT_EQ(SimSpeakerEventCount(), 1u);
    EXPECT_EQ(SimSpeakerEventAt(0).divisor, k.divisor) << k.requested;
    EXPECT_EQ(SimSpeakerEventAt(0).frequency, k.tone) << k.requested;
  }
  for (uint32_t f = 100; f <= 9000; f += 25) {
    SimReset();
    MachineSpeakerOn(static_cast<uint16_t>(f));
    ASSERT_EQ(SimSpeakerEventCount(), 1u);
    const uint64_t d = SimSpeakerEventAt(0).divisor;
    const uint64_t tone = SimSpeakerEventAt(0).frequency;
    EXPECT_LE(d * f, 1193046u) << f;
    EXPECT_GT((d + 1) * f, 1193046u) << f;
    EXPECT_LE(2 * tone * d, 2 * 1193182u + d) << f;
    EXPECT_GE(2 * tone * d + d, 2 * 1193182u) << f;
  }
}

TEST_F(SimMachineTest, GraphicsModeAndTextMode) {
  ASSERT_TRUE(MachineSetGraphicsMode(640, 480));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(MachineFrameBuffer()) % 64, 0u);
  EXPECT_EQ(MachineFrameBuffer()[640 * 480 - 1], 0);
  MachineSetTextMode();
  EXPECT_EQ(MachineTextMemory()[0], ' ');
  EXPECT_EQ(MachineTextMemory()[kTextBytes - 1], 0x07);
  EXPECT_NE(SimFrameBuffer(), nullptr);
  SimFailGraphicsMode("no linear frame buffer");
  EXPECT_FALSE(MachineSetGraphicsMode(640, 480));
  EXPECT_STREQ(MachineFailureReason(), "no linear frame buffer");
}

TEST_F(SimMachineTest, SettingsAndEndProgram) {
  SimSetLargestFreeBlock(189999);
  EXPECT_EQ(MachineLargestFreeBlock(), 189999u);
  MachineReportFailure("Runtime error 5: access denied");
  EXPECT_STREQ(SimLastFailure(), "Runtime error 5: access denied");
  try {
    MachineEndProgram(7);
  } catch (const SimProgramEnded& ended) {
    EXPECT_EQ(ended.code, 7);
  }
  SimReset();
  EXPECT_EQ(MachineLargestFreeBlock(), size_t{1} << 30);
  EXPECT_STREQ(SimLastFailure(), "");
  EXPECT_EQ(MachineTextMemory()[0], 0);
}

TEST_F(SimMachineTest, ASnapshotBringsBackTimeKeysDisplayAndSpeaker) {
  ASSERT_TRUE(MachineSetGraphicsMode(64, 8));
  uint8_t* frame = MachineFrameBuffer();
  frame[5] = 7;
  MachineDacWriteIndex(3);
  MachineDacWriteData(40);
  MachineSetKeyboardHandler(RecordByte);
  received.clear();
  SimQueueKeyByte(2, 0x48);
  SimQueueKeyByte(4, 0xC8);
  MachineWaitRetrace();
  MachineWaitRetrace();  // refresh 2: the first byte is in
  MachineSpeakerOn(1000);
  SimSnapshot* snapshot = SimSaveSnapshot();

  // Everything moves on after the snapshot: time, keys, pixels, DAC,
  // speaker, then even the mode.
  for (int i = 0; i < 5; ++i) MachineWaitRetrace();
  frame[5] = 9;
  MachineDacWriteIndex(3);
  MachineDacWriteData(1);
  MachineSpeakerOff();
  MachineSetTextMode();
  ASSERT_EQ(received.size(), 2u);

  SimRestoreSnapshot(*snapshot);
  EXPECT_EQ(SimRetraceCount(), 2u);
  EXPECT_EQ(SimPendingKeyBytes(), 1u);
  EXPECT_TRUE(SimInGraphicsMode());
  EXPECT_EQ(MachineFrameBuffer(), frame);  // same size: the same buffer
  EXPECT_EQ(frame[5], 7);
  EXPECT_EQ(SimDac().entries[3][0], 40);
  EXPECT_TRUE(SimSpeakerIsOn());
  EXPECT_EQ(SimSpeakerEventCount(), 1u);
  EXPECT_EQ(SimKeyboardHandler(), RecordByte);
  // Played again from there, the same byte comes at the same refresh.
  MachineWaitRetrace();
  EXPECT_EQ(received.size(), 2u);
  MachineWaitRetrace();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], 0xC8);

  // From a machine with a frame buffer of another size, or none, the
  // snapshot's frame comes back in a buffer of its own.
  ASSERT_TRUE(MachineSetGraphicsMode(128, 16));
  SimRestoreSnapshot(*snapshot);
  EXPECT_EQ(SimWidth(), 64);
  ASSERT_NE(MachineFrameBuffer(), nullptr);
  EXPECT_EQ(MachineFrameBuffer()[5], 7);
  SimReset();
  SimRestoreSnapshot(*snapshot);
  ASSERT_NE(MachineFrameBuffer(), nullptr);
  EXPECT_EQ(MachineFrameBuffer()[5], 7);
  SimFreeSnapshot(snapshot);
}

TEST_F(SimMachineTest, PictureShowsFrameBufferThroughDac) {
  char directory[] = "/tmp/sim-picture-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::string path = std::string(directory) + "/at2.png";
  SimRequestPicture(2, path.c_str());
  ASSERT_TRUE(MachineSetGraphicsMode(4, 2));
  MachineFrameBuffer()[5] = 9;  // x 1, y 1
  MachineDacWriteIndex(9);
  MachineDacWriteData(63);
  MachineDacWriteData(32);
  MachineDacWriteData(1);
  MachineWaitRetrace();
  MachineWaitRetrace();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 4u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(pixels[5 * 3 + 0], 255);
  EXPECT_EQ(pixels[5 * 3 + 1], 130);  // (32 << 2) | (32 >> 4)
  EXPECT_EQ(pixels[5 * 3 + 2], 4);
  EXPECT_EQ(pixels[0], 0);
  std::remove(path.c_str());
  rmdir(directory);
}

}  // namespace
