#include <vector>

#include "tests/game_display/display_fixture.h"
#include "game/input/keyboard.h"
#include "shared/retrace.h"

namespace {

struct HandlerCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::vector<std::pair<int, int>> expected;  // entry, value
};

class KeyboardHandlerTest : public DisplayTest,
                            public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(KeyboardHandlerTest, KeepsOneFlagPerKey) {
  const HandlerCase& c = GetParam();
  for (uint8_t byte : c.bytes) KeyboardHandler(byte);
  for (auto [entry, value] : c.expected) EXPECT_EQ(keyState[entry], value) << "entry " << entry;
  int held = 0;
  for (int key = 0; key < kKeyCount; ++key) {
    ASSERT_LE(keyState[key], 1);
    held += keyState[key];
  }
  int expectedHeld = 0;
  for (auto [entry, value] : c.expected) expectedHeld += value;
  EXPECT_EQ(held, expectedHeld);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyboardHandlerTest,
    ::testing::Values(
        HandlerCase{"PressUp", {0x48}, {{kKeyUp, 1}}},
        HandlerCase{"PressAndReleaseUp", {0x48, 0xC8}, {{kKeyUp, 0}}},
        HandlerCase{"LeftAndUpThenReleaseUp", {0x4B, 0x48, 0xC8}, {{kKeyLeft, 1}, {kKeyUp, 0}}},
        HandlerCase{"GreyArrowSetsTheSameEntry", {0xE0, 0x4D}, {{kKeyRight, 1}, {0x60, 0}}},
        HandlerCase{"GreyArrowRelease", {0xE0, 0x50, 0xE0, 0xD0}, {{kKeyDown, 0}}},
        HandlerCase{"AutomaticRepeatKeepsItHeld", {0x01, 0x01, 0x01}, {{kKeyEsc, 1}}},
        HandlerCase{"PrefixE1ClearsEntry61h", {0x61, 0xE1}, {{0x61, 0}}},
        HandlerCase{"HighestCode", {0x7F}, {{127, 1}}},
        HandlerCase{"ReleaseWithoutPress", {0xBD}, {{kKeyF3, 0}}}),
    [](const ::testing::TestParamInfo<HandlerCase>& testCase) { return std::string(testCase.param.name); });

using KeyboardTest = DisplayTest;

TEST_F(KeyboardTest, InstalledHandlerFollowsTheKeyboardUntilRestored) {
  InstallKeyboard();
  SimQueueKeyByte(1, 0x4D);
  SimQueueKeyByte(2, 0xCD);
  WaitRetrace();
  EXPECT_EQ(keyState[kKeyRight], 1);
  WaitRetrace();
  EXPECT_EQ(keyState[kKeyRight], 0);

  RestoreKeyboard();
  SimQueueKeyByte(3, 0x4D);
  WaitRetrace();
  EXPECT_EQ(keyState[kKeyRight], 0);
}

TEST_F(KeyboardTest, AKeyDownBeforeInstallingReadsZeroUntilReportedAgain) {
  SimQueueKeyByte(0, 0x4B);  // nobody listens yet: lost
  WaitRetrace();
  InstallKeyboard();
  EXPECT_EQ(keyState[kKeyLeft], 0);
  SimQueueKeyByte(2, 0x4B);  // the automatic repeat
  WaitRetrace();
  WaitRetrace();
  EXPECT_EQ(keyState[kKeyLeft], 1);
}

TEST_F(KeyboardTest, WaitAnyKeyReturnsAtOnceWhenAKeyIsHeld) {
  keyState[kKeyF9] = 1;
  int64_t before = SimVirtualUnits();
  WaitAnyKey();
  EXPECT_EQ(SimVirtualUnits(), before);
  EXPECT_EQ(keyState[kKeyF9], 1);  // not cleared
}

TEST_F(KeyboardTest, WaitAnyKeyWaitsForThePressNotTheRelease) {
  InstallKeyboard();
  SimQueueKeyByte(30, 0x9C);  // a release alone does not end the wait
  SimQueueKeyByte(90, 0x1C);
  SimQueueKeyByte(120, 0x9C);
  WaitAnyKey();
  EXPECT_EQ(keyState[0x1C], 1);
  EXPECT_GE(SimRetraceCount(), 89u);
  EXPECT_LE(SimRetraceCount(), 90u);
  EXPECT_EQ(SimPendingKeyBytes(), 1u);
}

TEST_F(KeyboardTest, WaitAnyKeyWithNoKeyLeftEndsTheScriptedRun) {
  InstallKeyboard();
  EXPECT_EQ(EndCode([] { WaitAnyKey(); }), kSimExitScriptEnded);
}

}  // namespace
