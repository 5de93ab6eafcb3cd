#include "shared/console.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "platform/sim/sim_machine.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimSetEndThrows(true);
    SimReset();
    MachineSetTextMode();
    ConsoleSetAttribute(0x07);
    ConsoleClear();
  }
  static uint8_t CharAt(int column, int row) {
    return MachineTextMemory()[((row - 1) * 80 + column - 1) * 2];
  }
  static uint8_t AttributeAt(int column, int row) {
    return MachineTextMemory()[((row - 1) * 80 + column - 1) * 2 + 1];
  }
};

TEST_F(ConsoleTest, ColourRulesFollowTheAttributeBits) {
  struct Case {
    uint8_t before;
    bool foreground;
    int n;
    uint8_t after;
  } cases[] = {
      {0x07, true, 14, 0x0E},   {0x1F, true, 3, 0x13},  {0x07, true, 16 + 4, 0x84},
      {0x87, true, 7, 0x07},    {0x07, false, 1, 0x17}, {0x8F, false, 3, 0xBF},
      {0x07, false, 15, 0x77},
  };
  for (const Case& c : cases) {
    ConsoleSetAttribute(c.before);
    if (c.foreground) {
      ConsoleSetForeground(c.n);
    } else {
      ConsoleSetBackground(c.n);
    }
    EXPECT_EQ(c.after, ConsoleAttribute()) << "from " << int{c.before} << " with " << c.n;
  }
}

TEST_F(ConsoleTest, WritingWrapsAtColumn80AndOutsidePositionsAreIgnored) {
  ConsoleGoto(79, 3);
  ConsoleWrite("abc");
  EXPECT_EQ('a', CharAt(79, 3));
  EXPECT_EQ('b', CharAt(80, 3));
  EXPECT_EQ('c', CharAt(1, 4));
  EXPECT_EQ(2, ConsoleColumn());
  ConsoleGoto(81, 1);
  ConsoleGoto(5, 26);
  ConsoleGoto(0, 2);
  EXPECT_EQ(2, ConsoleColumn());
  EXPECT_EQ(4, ConsoleRow());
}

TEST_F(ConsoleTest, TheLastCellScrollsTheScreenUpButTheCellBeforeItDoesNot) {
  ConsoleGoto(1, 1);
  ConsoleWrite("top");
  ConsoleGoto(79, 25);
  ConsoleWriteChar('x');
  EXPECT_EQ('t', CharAt(1, 1));
  ConsoleSetAttribute(0x70);
  ConsoleWriteChar('y');
  EXPECT_EQ(' ', CharAt(1, 1));
  EXPECT_EQ('y', CharAt(80, 24));
  EXPECT_EQ('x', CharAt(79, 24));
  EXPECT_EQ(0x70, AttributeAt(1, 25));  // the new row takes the current attribute
  EXPECT_EQ(1, ConsoleColumn());
  EXPECT_EQ(25, ConsoleRow());
}

TEST_F(ConsoleTest, NumbersAreDecimalWithoutPadding) {
  struct Case {
    long long value;
    std::string text;
  } cases[] = {{0, "0"}, {2000, "2000"}, {-17, "-17"}, {9015, "9015"}};
  for (const Case& c : cases) {
    ConsoleGoto(1, 1);
    ConsoleWrite("          ");
    ConsoleGoto(1, 1);
    ConsoleWriteNumber(c.value);
    std::string shown;
    for (int column = 1; column <= static_cast<int>(c.text.size()); ++column) {
      shown += static_cast<char>(CharAt(column, 1));
    }
    EXPECT_EQ(c.text, shown);
    EXPECT_EQ(' ', CharAt(static_cast<int>(c.text.size()) + 1, 1));
  }
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenTheScanCode) {
  SimQueueBiosKey(0x4800);  // Up
  SimQueueBiosKey(0x50E0);  // grey Down of an enhanced keyboard
  SimQueueBiosKey(0x1C0D);  // Enter
  EXPECT_EQ(0, ConsoleReadKey());
  EXPECT_EQ(0x48, ConsoleReadKey());
  EXPECT_EQ(0, ConsoleReadKey());
  EXPECT_EQ(0x50, ConsoleReadKey());
  EXPECT_EQ(0x0D, ConsoleReadKey());
}

}  // namespace
