#include <cstring>
#include <string>

#include "display_fixture.h"
#include "game/display/screen.h"
#include "shared/console.h"

namespace {

struct ModeCase {
  uint16_t modeNumber;
  int32_t width, height, frameBytes;
};

class VideoModeTest : public DisplayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoModeTest, FillsTheScreenFromTheTable) {
  const ModeCase& c = GetParam();
  SetVideoMode(c.modeNumber);
  EXPECT_EQ(screen.width, c.width);
  EXPECT_EQ(screen.height, c.height);
  EXPECT_EQ(screen.frameBytes, c.frameBytes);
  EXPECT_TRUE(SimInGraphicsMode());
  EXPECT_EQ(SimWidth(), c.width);
  EXPECT_EQ(SimHeight(), c.height);
  EXPECT_NE(screen.frameBuffer, nullptr);
  EXPECT_EQ(screen.frameBuffer, SimFrameBuffer());
}

INSTANTIATE_TEST_SUITE_P(FiveModes, VideoModeTest,
                         ::testing::Values(ModeCase{0x100, 640, 400, 256000},
                                           ModeCase{0x101, 640, 480, 307200},
                                           ModeCase{0x103, 800, 600, 480000},
                                           ModeCase{0x105, 1024, 768, 786432},
                                           ModeCase{0x107, 1280, 1024, 1310720}));

struct UnknownCase {
  uint16_t modeNumber;
  const char* line;
};

class UnknownModeTest : public DisplayTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownModeTest, StopsInTextModeWithOneLine) {
  const UnknownCase& c = GetParam();
  EXPECT_EQ(EndCode([&] { SetVideoMode(c.modeNumber); }), 1);
  EXPECT_EQ(TextRow(1), c.line);
  EXPECT_EQ(TextRow(2), "");
  EXPECT_FALSE(SimGraphicsShown());
  EXPECT_EQ(screen.width, 0);
  EXPECT_EQ(screen.frameBytes, 0);
  EXPECT_EQ(std::string(SimLastFailure()), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    NotInTheTable, UnknownModeTest,
    ::testing::Values(UnknownCase{0x10A, "Unknown screen mode 0x10A: choose a resolution in setup."},
                      UnknownCase{0x0, "Unknown screen mode 0x0: choose a resolution in setup."},
                      UnknownCase{0x102, "Unknown screen mode 0x102: choose a resolution in setup."},
                      UnknownCase{0xFFFF,
                                  "Unknown screen mode 0xFFFF: choose a resolution in setup."}));

TEST_F(DisplayTest, WithoutAFrameBufferThePlayerIsToldWhy) {
  SimFailGraphicsMode("no display available");
  EXPECT_EQ(EndCode([] { SetVideoMode(0x101); }), 1);
  EXPECT_EQ(TextRow(1), "Lineal frame buffer not supprorted");
  EXPECT_EQ(TextRow(2), "no display available");
  EXPECT_EQ(TextRow(3), "");
  EXPECT_FALSE(SimInGraphicsMode());
  EXPECT_EQ(screen.frameBuffer, nullptr);
  EXPECT_EQ(screen.frameBytes, 0);
}

TEST_F(DisplayTest, WithoutAFrameBufferOrReasonOnlyTheLineIsWritten) {
  SimFailGraphicsMode("");
  EXPECT_EQ(EndCode([] { SetVideoMode(0x100); }), 1);
  EXPECT_EQ(TextRow(1), "Lineal frame buffer not supprorted");
  EXPECT_EQ(TextRow(2), "");
}

TEST_F(DisplayTest, RestoreTextModeHomesTheCursorAndKeepsTheScreenRecord) {
  SetVideoMode(0x105);
  ConsoleGoto(30, 12);
  RestoreTextMode();
  EXPECT_FALSE(SimInGraphicsMode());
  EXPECT_EQ(ConsoleColumn(), 1);
  EXPECT_EQ(ConsoleRow(), 1);
  EXPECT_EQ(TextRow(1), "");
  EXPECT_EQ(screen.width, 1024);
  EXPECT_EQ(screen.height, 768);
}

}  // namespace
