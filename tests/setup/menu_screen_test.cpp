// The screen setup draws: the static part, the window and the menu items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sim/sim_machine.h"
#include "setup/static_screen.h"
#include "tests/setup/setup_fixture.h"

namespace {

constexpr uint8_t kShade = 0xB2;

// A 4-byte configuration stops setup right after the static screen, before
// the first menu frame: what is on the screen then is the static screen.
TEST_F(SetupTest, TheStaticScreenIsDrawnBeforeAShortConfigurationStopsSetup) {
  WriteFileBytes("VESK.CFG", std::string("\xd0\x07\x01\x00", 4));
  EXPECT_EQ(100, RunSetupWithKeys(""));

  EXPECT_EQ(0x10, SimCursorStart()) << "the cursor is hidden at start";
  const std::string banner = kTitleBanner;
  EXPECT_EQ(banner, TextAt(1, 1, CellCount(banner)));
  EXPECT_EQ(' ', CharAt(CellCount(banner) + 1, 1));
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(0x70, AttributeAt(column, 1)) << "row 1, column " << column;
  }

  // Window rows 8 to 15, columns 21 to 61, as first drawn.
  for (int row = 8; row <= 15; ++row) {
    for (int column = 21; column <= 61; ++column) {
      EXPECT_EQ(' ', CharAt(column, row));
      EXPECT_EQ(0x38, AttributeAt(column, row)) << column << "," << row;
    }
  }
  // Everything else below row 1 is shade: dark grey for the shadow one
  // column right of and one row below the window, light grey elsewhere.
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (row >= 8 && row <= 15 && column >= 21 && column <= 61) continue;
      bool shadow = (row == 16 && column >= 22 && column <= 62) ||
                    (column == 62 && row >= 9 && row <= 16);
      EXPECT_EQ(kShade, CharAt(column, row)) << column << "," << row;
      EXPECT_EQ(shadow ? 0x08 : 0x07, AttributeAt(column, row)) << column << "," << row;
    }
  }
}

TEST_F(SetupTest, TheLastCellHoldsShadeAndTheScreenDoesNotScroll) {
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(""));
  EXPECT_EQ(kShade, CharAt(80, 25));
  EXPECT_EQ(0x07, AttributeAt(80, 25));
  EXPECT_EQ(kShade, CharAt(79, 25));
  EXPECT_EQ(std::string("Echo Maze"), TextAt(1, 1, 9));
  EXPECT_EQ(kShade, CharAt(1, 2));
  EXPECT_EQ(0x07, AttributeAt(1, 2));
}

struct ItemCase {
  const char* keys;       // to reach the item
  int row;
  const char* text;       // as shown, with the number behind it
  int column;             // where the text starts
};

// Each text is centred on column 41 by its own length; the numbers stand
// right behind the two value texts (columns 56 and 54 with the defaults).
const ItemCase kItems[] = {
    {"", 9, "Częstotliwość dźwięku (w hz):2000", 27},
    {"Down", 10, "Odstępy między dźwiękami:1", 29},
    {"Down*2", 11, "Generuj nowe mapy", 33},
    {"Down*3", 12, "Wybierz rozdzielczość", 31},
    {"Down*4", 13, "Zakończ i nie zapisuj", 31},
    {"Down*5", 14, "Zakończ i zapisz", 33},
    {"Up", 14, "Zakończ i zapisz", 33},           // wraps from the first item
    {"Down*6", 9, "Częstotliwość dźwięku (w hz):2000", 27},  // and back
    {"Up*8", 13, "Zakończ i nie zapisuj", 31},
    {"GreyDown", 10, "Odstępy między dźwiękami:1", 29},  // the separate arrows
};

void PrintTo(const ItemCase& item, std::ostream* stream) { *stream << "keys \"" << item.keys << "\""; }

class MenuItems : public SetupTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(MenuItems, TheHighlightBarCoversColumns23To59OfTheSelectedItemOnly) {
  const ItemCase& item = GetParam();
  EXPECT_EQ(kWaitingForKey, RunSetupWithKeys(item.keys));

  // Every item at its place, whichever is highlighted.
  for (const ItemCase& other : kItems) {
    int length = CellCount(other.text);
    EXPECT_EQ(std::string(other.text), TextAt(other.column, other.row, length));
    EXPECT_EQ(' ', CharAt(other.column - 1, other.row));
    EXPECT_EQ(' ', CharAt(other.column + length, other.row));
  }
  EXPECT_EQ("2000", TextAt(56, 9, 4));
  EXPECT_EQ("1", TextAt(54, 10, 1));

  for (int row = 8; row <= 14; ++row) {
    for (int column = 21; column <= 61; ++column) {
      bool bar = row == item.row && column >= 23 && column <= 59;
      EXPECT_EQ(bar ? 0x70 : 0x30, AttributeAt(column, row)) << column << "," << row;
    }
  }
  // Row 15 of the window is never repainted.
  for (int column = 21; column <= 61; ++column) EXPECT_EQ(0x38, AttributeAt(column, 15));
}

INSTANTIATE_TEST_SUITE_P(Setup, MenuItems, ::testing::ValuesIn(kItems));

}  // namespace
