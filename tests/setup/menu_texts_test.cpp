// The texts of setup in code page 852, and the resolution labels.
#include "setup/menu_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/resolution_chooser.h"
#include "setup/static_screen.h"
#include "shared/console.h"
#include "shared/cp852.h"
#include "tests/setup/setup_fixture.h"

namespace {

std::string ShownAsUtf8(const char* cp852) {
  std::string text;
  for (const char* p = cp852; *p != '\0'; ++p) {
    char bytes[4];
    int count = EncodeUtf8(Cp852ToUnicode(static_cast<uint8_t>(*p)), bytes);
    text.append(bytes, static_cast<size_t>(count));
  }
  return text;
}

TEST(MenuTexts, EveryTextHasItsCodePage852FormAndReadsBackTheSame) {
  for (const std::string& text : EverySetupText()) {
    char converted[kMenuTextBytes];
    EXPECT_TRUE(TextToCp852(text.c_str(), converted, sizeof converted)) << text;
    EXPECT_EQ(text, ShownAsUtf8(converted));
    EXPECT_EQ(static_cast<size_t>(CellCount(text)), std::strlen(converted))
        << "one byte per character: " << text;
    EXPECT_LE(CellCount(text), kWindowRight - kWindowLeft + 1) << "fits the window: " << text;
  }
}

TEST(MenuTexts, TheBannerNamesTheGameAndFitsRowOne) {
  const std::string banner = kTitleBanner;
  EXPECT_NE(std::string::npos, banner.find("Echo Maze"));
  EXPECT_LE(CellCount(banner), 79);
  EXPECT_GT(CellCount(banner), 0);
}

TEST(MenuTexts, AResolutionIsLabelledWidthXHeight) {
  struct Case {
    VideoMode mode;
    const char* label;
  };
  const Case cases[] = {
      {{0x100, 640, 400}, "640X400"},
      {{0x107, 1280, 1024}, "1280X1024"},
      {{0x120, 1600, 1200}, "1600X1200"},
      {{0x0, 0, 0}, "0X0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.label, ResolutionLabel(c.mode));
}

// Centred on column 41 by the number of characters, not of UTF-8 bytes; an
// odd length puts the extra character on the right.
TEST_F(SetupTest, ATextIsCentredByItsLengthInCharacters) {
  struct Case {
    const char* text;
    int column;
  };
  const Case cases[] = {{"ab", 40}, {"abc", 40}, {"żółć", 39}, {"Zakończ i zapisz", 33}};
  for (const Case& c : cases) {
    ConsoleSetAttribute(0x07);
    WriteCentred(c.text, 12);
    EXPECT_EQ(c.text, TextAt(c.column, 12, CellCount(c.text))) << c.text;
    EXPECT_EQ(c.column + CellCount(c.text), ConsoleColumn()) << c.text;
    EXPECT_EQ(12, ConsoleRow()) << c.text;
  }
}

TEST(MenuTexts, CharactersOutsideTheCodePageAndOverlongTextsAreMarked) {
  char out[8];
  EXPECT_FALSE(TextToCp852("a€b", out, sizeof out));
  EXPECT_STREQ("a?b", out);
  EXPECT_FALSE(TextToCp852("\xC5", out, sizeof out));  // cut-off sequence
  EXPECT_STREQ("?", out);
  EXPECT_FALSE(TextToCp852("ąbcdefghij", out, sizeof out));
  EXPECT_EQ(7u, std::strlen(out));
  EXPECT_TRUE(TextToCp852("żółć", out, sizeof out));
  EXPECT_EQ(4u, std::strlen(out));
}

}  // namespace
