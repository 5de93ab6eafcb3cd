#include "platform/common/key_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct EventCase {
  const char* name;
  Set1Key key;
  bool press, shift, ctrl;
  std::vector<int> bytes;
  uint16_t biosWord;
};

TEST(KeyEventBytes, GiveTheSet1BytesAndTheBiosWord) {
  const EventCase cases[] = {
      {"Esc", {0x01, false}, true, false, false, {0x01}, 0x011B},
      {"a", {0x1E, false}, true, false, false, {0x1E}, 0x1E61},
      {"Shift+a", {0x1E, false}, true, true, false, {0x1E}, 0x1E41},
      {"Ctrl+a", {0x1E, false}, true, false, true, {0x1E}, 0x1E01},
      {"Enter", {0x1C, false}, true, false, false, {0x1C}, 0x1C0D},
      {"F6, no character", {0x40, false}, true, false, false, {0x40}, 0x4000},
      {"grey Right: E0h first, E0h as character", {0x4D, true}, true, false, false,
       {0xE0, 0x4D}, 0x4DE0},
      {"keypad Right", {0x4D, false}, true, false, false, {0x4D}, 0x4D00},
      {"a release: no word", {0x1E, false}, false, false, false, {0x9E}, 0},
      {"grey Right release", {0x4D, true}, false, false, false, {0xE0, 0xCD}, 0},
      {"PrintScreen: no word", kPrintScreenKey, true, false, false, {0xE0, 0x2A, 0xE0, 0x37}, 0},
      {"Pause", kPauseKey, true, false, false, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, 0},
      {"Pause release sends nothing", kPauseKey, false, false, false, {}, 0},
      {"a key without a code", {0, false}, true, false, false, {}, 0},
  };
  for (const EventCase& c : cases) {
    KeyBytes event = KeyEventBytes(c.key, c.press, c.shift, c.ctrl);
    EXPECT_EQ(std::vector<int>(event.bytes, event.bytes + event.count), c.bytes) << c.name;
    EXPECT_EQ(event.biosWord, c.biosWord) << c.name;
  }
}

TEST(BiosKeys, BiosCharactersFollowShiftAndCtrl) {
  EXPECT_EQ(BiosCharacter(0x1E, false, false, false), 'a');
  EXPECT_EQ(BiosCharacter(0x1E, false, true, false), 'A');
  EXPECT_EQ(BiosCharacter(0x1E, false, false, true), 1);
  EXPECT_EQ(BiosCharacter(0x02, false, true, false), '!');
  EXPECT_EQ(BiosCharacter(0x1C, false, false, false), 13);
  EXPECT_EQ(BiosCharacter(0x01, false, false, false), 27);
  EXPECT_EQ(BiosCharacter(0x48, false, false, false), 0);  // keypad Up
  EXPECT_EQ(BiosCharacter(0x48, true, false, false), 0);   // grey Up
  EXPECT_EQ(BiosCharacter(0x3D, false, false, false), 0);  // F3
}

TEST(BiosKeys, BiosKeyWordsOfTheKeysSetupReads) {
  struct Case {
    uint8_t code;
    bool extended;
    uint16_t word;
  };
  const Case cases[] = {
      {0x48, true, 0x48E0},  {0x50, true, 0x50E0},  {0x4B, true, 0x4BE0},  {0x4D, true, 0x4DE0},
      {0x48, false, 0x4800}, {0x50, false, 0x5000}, {0x1C, false, 0x1C0D}, {0x1C, true, 0x1C0D},
      {0x01, false, 0x011B}, {0x39, false, 0x3920}, {0x3B, false, 0x3B00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BiosKeyWord(c.code, c.extended, false, false), c.word) << std::hex << int{c.code};
  }
}

TEST(BiosKeys, ShiftAndLockKeysAloneAreNoBiosKeys) {
  const uint8_t modifiers[][2] = {{0x2A, 0}, {0x36, 0}, {0x1D, 0}, {0x1D, 1}, {0x38, 0},
                                  {0x38, 1}, {0x3A, 0}, {0x45, 0}, {0x46, 0}};
  for (const auto& key : modifiers) {
    EXPECT_EQ(BiosKeyWord(key[0], key[1] != 0, false, false), 0) << std::hex << int{key[0]};
  }
}

std::vector<int> delivered;
void Handler(uint8_t byte) { delivered.push_back(byte); }

TEST(KeyStream, HandsOneEventPerDeliveryToTheHandler) {
  delivered.clear();
  KeyStreamSetHandler(Handler);
  KeyStreamQueue(KeyEventBytes({0x4D, true}, true, false, false));
  KeyStreamQueue(KeyEventBytes({0x4D, true}, false, false, false));
  ASSERT_TRUE(KeyStreamPending());
  KeyStreamDeliverOne();
  EXPECT_EQ(delivered, (std::vector<int>{0xE0, 0x4D}));
  KeyStreamDeliverAll();
  EXPECT_EQ(delivered, (std::vector<int>{0xE0, 0x4D, 0xE0, 0xCD}));
  EXPECT_FALSE(KeyStreamPending());
  KeyStreamSetHandler(nullptr);
}

TEST(KeyStream, WithoutAHandlerKeepsSixteenBiosWordsInOrder) {
  KeyStreamSetHandler(nullptr);
  uint16_t word;
  while (KeyStreamTakeBiosWord(word)) {
  }
  // 20 presses of a to t: the BIOS buffer keeps the first 16, as the BIOS does.
  const uint8_t codes[20] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
                             0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14};
  for (uint8_t code : codes) {
    KeyStreamQueue(KeyEventBytes({code, false}, true, false, false));
    KeyStreamQueue(KeyEventBytes({code, false}, false, false, false));  // releases keep nothing
  }
  KeyStreamDeliverAll();
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(KeyStreamTakeBiosWord(word)) << i;
    EXPECT_EQ(word >> 8, codes[i]) << i;
    EXPECT_EQ(word & 0xFF, 'a' + i) << i;
  }
  EXPECT_FALSE(KeyStreamTakeBiosWord(word));
}

}  // namespace
