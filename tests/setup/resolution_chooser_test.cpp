// The resolution chooser: the list, its colours, the cursor and the choice.
#include <gtest/gtest.h>

#include <string>

#include "setup/menu.h"
#include "shared/config.h"
#include "tests/setup/setup_fixture.h"

namespace {

constexpr const char* kOpen = "Down*3 Enter";

struct Entry {
  const char* text;
  int column;
};
const Entry kEntries[5] = {
    {"640X400", 38}, {"640X480", 38}, {"800X600", 38}, {"1024X768", 37}, {"1280X1024", 37}};

// The attribute of each entry's text cells, and that the cells around each
// text keep the window's colour (there is no bar).
void ExpectEntryColours(const uint8_t (&attributes)[5]) {
  for (int entry = 0; entry < 5; ++entry) {
    const Entry& e = kEntries[entry];
    int row = 10 + entry;
    int length = CellCount(e.text);
    EXPECT_EQ(std::string(e.text), TextAt(e.column, row, length));
    for (int cell = 0; cell < length; ++cell) {
      EXPECT_EQ(attributes[entry], AttributeAt(e.column + cell, row)) << e.text;
    }
    EXPECT_EQ(0x30, AttributeAt(e.column - 1, row)) << e.text;
    EXPECT_EQ(0x30, AttributeAt(e.column + length, row)) << e.text;
  }
}

TEST_F(SetupTest, TheChooserMarksTheConfiguredModeInBlueAndOpensOnTheFirstEntry) {
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(kOpen));
  EXPECT_EQ("Wybierz rozdzielczość ekranu:", TextAt(27, 9, 29));
  EXPECT_EQ(' ', CharAt(26, 9));
  for (int row = 8; row <= 9; ++row) {
    for (int column = 21; column <= 61; ++column) EXPECT_EQ(0x30, AttributeAt(column, row));
  }
  // No menu text is left in the window.
  EXPECT_EQ(std::string(41, ' '), TextAt(21, 8, 41));
  ExpectEntryColours({0x70, 0x31, 0x30, 0x30, 0x30});
}

struct CursorCase {
  const char* keys;
  uint16_t fileMode;
  uint8_t attributes[5];
};

void PrintTo(const CursorCase& cursor, std::ostream* stream) {
  *stream << "mode " << std::hex << cursor.fileMode << " \"" << cursor.keys << "\"";
}

const CursorCase kCursorCases[] = {
    {"Down", 0x101, {0x30, 0x71, 0x30, 0x30, 0x30}},
    {"Up", 0x101, {0x30, 0x31, 0x30, 0x30, 0x70}},   // wraps from the first entry
    {"Up Down", 0x101, {0x70, 0x31, 0x30, 0x30, 0x30}},  // and back from the last
    {"Down*5", 0x101, {0x70, 0x31, 0x30, 0x30, 0x30}},
    {"Down*4", 0x107, {0x30, 0x30, 0x30, 0x30, 0x71}},
    {"", 0x100, {0x71, 0x30, 0x30, 0x30, 0x30}},
    {"Esc Left Right Space", 0x103, {0x70, 0x30, 0x31, 0x30, 0x30}},  // nothing leaves
    {"Down*2", 0x999, {0x30, 0x30, 0x70, 0x30, 0x30}},  // no current entry
};

class ResolutionCursor : public SetupTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(ResolutionCursor, ColoursTheCursorLightGreyAndTheCurrentModeBlue) {
  const CursorCase& cursor = GetParam();
  WriteFileBytes("VESK.CFG", ConfigBytes(2000, 1, cursor.fileMode));
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " " + cursor.keys));
  ExpectEntryColours(cursor.attributes);
  EXPECT_EQ(cursor.fileMode, gameConfig.modeNumber) << "nothing is stored before Enter";
}

INSTANTIATE_TEST_SUITE_P(Setup, ResolutionCursor, ::testing::ValuesIn(kCursorCases));

struct ChoiceCase {
  uint16_t fileMode;
  const char* keys;
  uint16_t chosen;
};

const ChoiceCase kChoices[] = {
    {0x105, "Enter", 0x100},  // Enter at once takes the cursor's first entry
    {0x999, "Enter", 0x100},
    {0x101, "Down Enter", 0x101},
    {0x101, "Down*2 Enter", 0x103},
    {0x101, "Down*3 Enter", 0x105},
    {0x101, "Up Enter", 0x107},
};

class ResolutionChoice : public SetupTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ResolutionChoice, EnterStoresTheEntryUnderTheCursorAndReturnsToTheMenu) {
  const ChoiceCase& choice = GetParam();
  WriteFileBytes("VESK.CFG", ConfigBytes(2000, 1, choice.fileMode));
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(std::string(kOpen) + " " + choice.keys));
  EXPECT_EQ(choice.chosen, gameConfig.modeNumber);
  // The menu is back, the same item highlighted, the window repainted.
  EXPECT_EQ(3, menuSelection);
  EXPECT_EQ("Wybierz rozdzielczość", TextAt(31, 12, 21));
  EXPECT_EQ(0x70, AttributeAt(23, 12));
  EXPECT_EQ(0x30, AttributeAt(38, 10));
  EXPECT_EQ("Odstępy między dźwiękami:1", TextAt(29, 10, 26));
}

INSTANTIATE_TEST_SUITE_P(Setup, ResolutionChoice, ::testing::ValuesIn(kChoices));

TEST_F(SetupTest, ReopeningTheChooserStartsOnTheFirstEntryAndMarksTheNewMode) {
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys("Down*3 Enter Down*2 Enter Enter"));
  ExpectEntryColours({0x70, 0x30, 0x31, 0x30, 0x30});
}

TEST_F(SetupTest, AChosenResolutionIsSavedAsTheThirdRecord) {
  EXPECT_EQ(0, RunSetupWithKeys("Down*3 Enter Down*3 Enter Down*2 Enter"));
  const std::string saved = ReadFileBytes("VESK.CFG");
  ASSERT_EQ(6u, saved.size());
  EXPECT_EQ(std::string("\x05\x01", 2), saved.substr(4));
  EXPECT_EQ(ConfigBytes(2000, 1, 0x105), saved);
}

TEST_F(SetupTest, AChosenResolutionIsForgottenWhenQuittingWithoutSaving) {
  WriteFileBytes("VESK.CFG", ConfigBytes(2000, 1, 0x103));
  EXPECT_EQ(0, RunSetupWithKeys("Down*3 Enter Down*4 Enter Down Enter"));
  EXPECT_EQ(ConfigBytes(2000, 1, 0x103), ReadFileBytes("VESK.CFG"));
}

}  // namespace
