// The texts of setup in code page 852.
#include "setup/menu_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
  PrepareMenuTexts();
  for (int index = 0; index < kMenuTextCount; ++index) {
    char converted[kMenuTextBytes];
    EXPECT_TRUE(TextToCp852(kMenuTextsUtf8[index], converted, sizeof converted)) << index;
    EXPECT_STREQ(converted, MenuTexts[index]) << index;
    EXPECT_EQ(std::string(kMenuTextsUtf8[index]), ShownAsUtf8(MenuTexts[index])) << index;
    EXPECT_EQ(static_cast<size_t>(CellCount(kMenuTextsUtf8[index])), std::strlen(MenuTexts[index]))
        << "one byte per character: " << index;
  }
}

TEST(MenuTexts, TheBannerNamesTheGameAndFitsRowOne) {
  PrepareMenuTexts();
  EXPECT_NE(nullptr, std::strstr(MenuTexts[kTitleText], "Echo Maze"));
  EXPECT_LE(std::strlen(MenuTexts[kTitleText]), 79u);
  EXPECT_GT(std::strlen(MenuTexts[kTitleText]), 0u);
}

TEST(MenuTexts, TheDialogsFindTheirTextsByIndex) {
  PrepareMenuTexts();
  EXPECT_EQ("Bardzo łatwy", ShownAsUtf8(MenuTexts[kFirstDifficultyText]));
  EXPECT_EQ("Bardzo trudny", ShownAsUtf8(MenuTexts[kFirstDifficultyText + 4]));
  EXPECT_EQ("640X400", ShownAsUtf8(MenuTexts[kFirstResolutionText]));
  EXPECT_EQ("1280X1024", ShownAsUtf8(MenuTexts[kFirstResolutionText + 4]));
  EXPECT_EQ("Wybierz rozdzielczość ekranu:", ShownAsUtf8(MenuTexts[kResolutionHeadingText]));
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
