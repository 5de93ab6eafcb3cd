#include <array>
#include <cstring>
#include <vector>

#include "display_fixture.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/screen.h"

namespace {

using Colour = std::array<uint8_t, 3>;

// What entry kWatched of the DAC held at every refresh crossed.
constexpr uint8_t kWatched = 7;
std::vector<Colour> seen;

void RecordWatched(uint64_t) {
  const Dac& dac = SimDac();
  seen.push_back({dac.entries[kWatched][0], dac.entries[kWatched][1], dac.entries[kWatched][2]});
}

Colour DacEntry(int index) {
  const Dac& dac = SimDac();
  return {dac.entries[index][0], dac.entries[index][1], dac.entries[index][2]};
}

class PaletteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    seen.clear();
    SimSetRefreshHook(RecordWatched);
    // The saved palette: slot 0's colour table.
    std::vector<uint8_t> header = BitmapHeader(32, 32);
    SetColourTableEntry(header, 0, 8, 12, 200);          // red 50, green 3, blue 2
    SetColourTableEntry(header, 5, 255, 128, 4);         // red 1, green 32, blue 63
    SetColourTableEntry(header, kWatched, 0, 255, 0);    // red 0, green 63, blue 0
    SetColourTableEntry(header, 255, 252, 253, 254);     // 63 each
    std::memcpy(textures[0].header, header.data(), header.size());
  }
};

TEST_F(PaletteTest, RestorePaletteTurnsTheColourTableIntoSixBitEntries) {
  RestorePalette();
  EXPECT_EQ(DacEntry(0), (Colour{50, 3, 2}));
  EXPECT_EQ(DacEntry(5), (Colour{1, 32, 63}));
  EXPECT_EQ(DacEntry(kWatched), (Colour{0, 63, 0}));
  EXPECT_EQ(DacEntry(255), (Colour{63, 63, 63}));
  EXPECT_EQ(DacEntry(100), (Colour{0, 0, 0}));
}

TEST_F(PaletteTest, ReadDacColourReadsBackWhatWasWritten) {
  SetDacWriteIndex(40);
  WriteDacColour(1, 2, 3);
  WriteDacColour(4, 5, 6);  // the index moves on by itself
  uint8_t r, g, b;
  ReadDacColour(41, r, g, b);
  EXPECT_EQ((Colour{r, g, b}), (Colour{4, 5, 6}));
  ReadDacColour(40, r, g, b);
  EXPECT_EQ((Colour{r, g, b}), (Colour{1, 2, 3}));
}

TEST_F(PaletteTest, FlashOfZeroShowsTheNegativeForExactlyOneRetrace) {
  uint64_t before = SimRetraceCount();
  FlashPalette(0);
  EXPECT_EQ(SimRetraceCount() - before, 1u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Colour{63, 0, 63}));  // 0 shows as 63, 255 (63) as 0
  EXPECT_EQ(DacEntry(kWatched), (Colour{0, 63, 0}));
  EXPECT_EQ(DacEntry(5), (Colour{1, 32, 63}));
}

TEST_F(PaletteTest, FlashOfNineLastsTenRetracesThenRestores) {
  SetDacWriteIndex(kWatched);
  WriteDacColour(20, 20, 20);  // whatever the DAC held is replaced
  uint64_t before = SimRetraceCount();
  FlashPalette(9);
  EXPECT_EQ(SimRetraceCount() - before, 10u);
  ASSERT_EQ(seen.size(), 10u);
  for (const Colour& c : seen) EXPECT_EQ(c, (Colour{63, 0, 63}));
  EXPECT_EQ(DacEntry(kWatched), (Colour{0, 63, 0}));
  EXPECT_EQ(DacEntry(255), (Colour{63, 63, 63}));
}

TEST_F(PaletteTest, FadeLowersEveryComponentByOnePerRetrace) {
  StartGraphics(0x101);
  seen.clear();
  SetDacWriteIndex(kWatched);
  WriteDacColour(63, 10, 0);
  uint64_t before = SimRetraceCount();
  FadeToBlack();
  EXPECT_EQ(SimRetraceCount() - before, 64u);
  ASSERT_EQ(seen.size(), 64u);
  EXPECT_EQ(seen[0], (Colour{62, 9, 0}));
  EXPECT_EQ(seen[9], (Colour{53, 0, 0}));   // after 10 steps
  EXPECT_EQ(seen[62], (Colour{0, 0, 0}));   // after 63 steps
  EXPECT_EQ(seen[63], (Colour{0, 0, 0}));
  // Then the saved palette is back.
  EXPECT_EQ(DacEntry(kWatched), (Colour{0, 63, 0}));
}

TEST_F(PaletteTest, FadeEndsOnABlankScreenInTheSavedPalette) {
  StartGraphics(0x101);
  std::memset(backBuffer, 5, static_cast<size_t>(screen.frameBytes));
  Present();
  FadeToBlack();
  const uint8_t* shown = SimFrameBuffer();
  for (int i = 0; i < screen.frameBytes; ++i) ASSERT_EQ(shown[i], 0) << i;
  for (int i = 0; i < screen.frameBytes; ++i) ASSERT_EQ(backBuffer[i], 0) << i;
  EXPECT_EQ(DacEntry(0), (Colour{50, 3, 2}));
}

TEST_F(PaletteTest, FadeFromBlackStillTakesSixtyFourRetraces) {
  StartGraphics(0x100);
  uint64_t before = SimRetraceCount();
  FadeToBlack();  // the DAC is all zero after the reset
  EXPECT_EQ(SimRetraceCount() - before, 64u);
}

}  // namespace
