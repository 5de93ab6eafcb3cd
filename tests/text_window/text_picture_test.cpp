// The VGA text picture: cells from the font and the attribute, the ninth
// column, blink, the cursor; and a glyph for every code setup writes.
#include "platform/common/text_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/common/text_font.h"
#include "setup/menu_texts.h"
#include "tests/setup/setup_fixture.h"

namespace {

constexpr TextCursor kNoCursor = {1, 1, 0x10, 0x00};

struct Picture {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kTextPictureWidth * kTextPictureHeight);
  uint32_t At(int x, int y) const { return pixels[y * kTextPictureWidth + x]; }
};

// A screen of blanks in light grey on black with one cell set.
std::vector<uint8_t> ScreenWith(int column, int row, uint8_t code, uint8_t attribute) {
  std::vector<uint8_t> text(kTextBytes);
  for (int i = 0; i < kTextBytes; i += 2) {
    text[i] = ' ';
    text[i + 1] = 0x07;
  }
  int offset = ((row - 1) * kTextColumns + (column - 1)) * 2;
  text[offset] = code;
  text[offset + 1] = attribute;
  return text;
}

Picture Draw(const std::vector<uint8_t>& text, const TextCursor& cursor, bool blinkOn = true,
             bool cursorOn = true) {
  Picture picture;
  DrawTextPicture(text.data(), cursor, blinkOn, cursorOn, picture.pixels.data());
  return picture;
}

bool GlyphBit(uint8_t code, int line, int x) { return (kTextFont[code][line] & (0x80 >> x)) != 0; }

TEST(TextPicture, CellsComeFromTheFontInTheAttributesColours) {
  // Cell (3, 2), "A", yellow on blue.
  const Picture picture = Draw(ScreenWith(3, 2, 'A', 0x1E), kNoCursor);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 9; ++x) {
      const uint32_t expected =
          x < 8 && GlyphBit('A', line, x) ? kTextColours[14] : kTextColours[1];
      ASSERT_EQ(picture.At(2 * 9 + x, 16 + line), expected) << "line " << line << " x " << x;
    }
  }
  EXPECT_EQ(picture.At(0, 0), kTextColours[0]);
  EXPECT_EQ(kTextColours[1], 0x0000AAu);
  EXPECT_EQ(kTextColours[6], 0xAA5500u);
  EXPECT_EQ(kTextColours[8], 0x555555u);
  EXPECT_EQ(kTextColours[15], 0xFFFFFFu);
}

TEST(TextPicture, TheNinthColumnRepeatsTheEighthOnlyForLineDrawingCodes) {
  for (int code : {0xBF, 0xC0, 0xC4, 0xDB, 0xDF, 0xE0}) {
    const Picture picture = Draw(ScreenWith(1, 1, static_cast<uint8_t>(code), 0x07), kNoCursor);
    const bool repeats = code >= 0xC0 && code <= 0xDF;
    for (int line = 0; line < 16; ++line) {
      const bool eighth = GlyphBit(static_cast<uint8_t>(code), line, 7);
      const uint32_t expected = repeats && eighth ? kTextColours[7] : kTextColours[0];
      ASSERT_EQ(picture.At(8, line), expected) << std::hex << code << " line " << line;
    }
  }
}

TEST(TextPicture, Bit7BlinksTheForegroundAndLeavesTheBackground) {
  const auto text = ScreenWith(1, 1, 0xDB, 0x9E);  // full block, blinking yellow on blue
  const Picture on = Draw(text, kNoCursor, true);
  const Picture off = Draw(text, kNoCursor, false);
  EXPECT_EQ(on.At(3, 5), kTextColours[14]);
  EXPECT_EQ(off.At(3, 5), kTextColours[1]);
  EXPECT_TRUE(TextBlinkPhaseOn(0));
  EXPECT_TRUE(TextBlinkPhaseOn(15));
  EXPECT_FALSE(TextBlinkPhaseOn(16));
  EXPECT_FALSE(TextBlinkPhaseOn(31));
  EXPECT_TRUE(TextBlinkPhaseOn(32));
  EXPECT_TRUE(CursorPhaseOn(7));
  EXPECT_FALSE(CursorPhaseOn(8));
}

TEST(TextPicture, TheCursorLightsItsLinesAcrossAllNineColumns) {
  const auto text = ScreenWith(80, 25, ' ', 0x4F);  // white on red
  struct Case {
    uint8_t start, end;
    int first, last;  // -1: none
  };
  const Case cases[] = {
      {0x06, 0x07, 13, 14},  // the usual shape of an 8-line cell, moved onto 16 lines
      {0x0D, 0x0E, 13, 14},  {0x00, 0x0F, 0, 15}, {0x0E, 0x0C, -1, -1},
      {0x10, 0x00, -1, -1},  {0x20, 0x07, -1, -1},
  };
  for (const Case& c : cases) {
    const Picture picture = Draw(text, {25, 80, c.start, c.end});
    const Picture hidden = Draw(text, {25, 80, c.start, c.end}, true, false);
    for (int line = 0; line < 16; ++line) {
      const bool lit = line >= c.first && line <= c.last;
      for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(picture.At(79 * 9 + x, 24 * 16 + line), lit ? kTextColours[15] : kTextColours[4])
            << std::hex << int{c.start} << "-" << int{c.end} << " line " << line;
        ASSERT_EQ(hidden.At(79 * 9 + x, 24 * 16 + line), kTextColours[4]);
      }
    }
  }
}

class SetupGlyphs : public SetupTest {};

// Every code on every screen setup shows (menu, both dialogs, the generator,
// the exit) has a glyph: only the blank codes may draw nothing.
TEST_F(SetupGlyphs, EveryCodeSetupWritesHasAGlyph) {
  const char* scripts[] = {
      "Right",
      "Down Down Enter",
      "Down Down Enter Right*4",
      "Down Down Enter Enter",
      "Down*3 Enter",
      "Down*3 Enter Down*4",
      "Down*4 Enter",
  };
  std::set<uint8_t> codes;
  for (const char* script : scripts) {
    RunSetupWithKeys(script);
    const std::string screen = ScreenBytes();
    for (size_t i = 0; i < screen.size(); i += 2) codes.insert(static_cast<uint8_t>(screen[i]));
  }
  for (const std::string& text : EverySetupText()) {
    char cp852[kMenuTextBytes];
    TextToCp852(text.c_str(), cp852, sizeof cp852);
    for (const char* p = cp852; *p != '\0'; ++p) codes.insert(static_cast<uint8_t>(*p));
  }
  EXPECT_TRUE(codes.count(0xB2)) << "the shaded background was not seen";
  for (uint8_t code : codes) {
    if (code == ' ' || code == 0x00 || code == 0xFF) continue;
    bool drawn = false;
    for (int line = 0; line < 16; ++line) drawn = drawn || kTextFont[code][line] != 0;
    EXPECT_TRUE(drawn) << "code " << std::hex << int{code} << " has an empty glyph";
  }
}

}  // namespace
