#include <cstring>
#include <string>

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/fatal_error.h"
#include "game/play/game_state.h"
#include "game/play/loading_screen.h"
#include "game/play/shutdown.h"
#include "game/play/startup.h"
#include "platform/sim/sim_machine.h"
#include "tests/game_play/play_fixture.h"

namespace {

uint8_t AttributeAt(int column, int row) {
  return SimTextMemory()[((row - 1) * kTextColumns + (column - 1)) * 2 + 1];
}

void SetTextureWidth(Texture& texture, int32_t width) {
  const auto w = static_cast<uint32_t>(width);
  for (int i = 0; i < 4; ++i) texture.header[18 + i] = static_cast<uint8_t>(w >> (8 * i));
}

class LoadingBarTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    UseScreen640x480();
  }
  uint8_t Pixel(int x, int y) const { return backBuffer[y * screen.width + x]; }
  // The first and last painted column of a row, and how many are painted.
  void RowExtent(int y, int& first, int& last, int& painted) const {
    first = -1;
    last = -1;
    painted = 0;
    for (int x = 0; x < screen.width; ++x) {
      if (Pixel(x, y) == 0) continue;
      if (first < 0) first = x;
      last = x;
      ++painted;
    }
  }
  int PaintedOutsideTheBar() const {
    int painted = 0;
    for (int y = 0; y < screen.height; ++y) {
      if (y >= 178 && y <= 183) continue;
      for (int x = 0; x < screen.width; ++x) painted += Pixel(x, y) != 0;
    }
    return painted;
  }
};

TEST_F(LoadingBarTest, NineBlocksSpanTheSlotWidthCentredOnTheScreen) {
  SetTextureWidth(textures[7], 320);
  for (int block = 0; block < 9; ++block) AdvanceLoadingBar();
  EXPECT_EQ(loadStep, 9);
  for (int y = 178; y <= 183; ++y) {
    const bool shifted = (y - 178) % 2 == 1;
    int first, last, painted;
    RowExtent(y, first, last, painted);
    EXPECT_EQ(first, shifted ? 163 : 162) << "row " << y;
    EXPECT_EQ(last, shifted ? 476 : 475) << "row " << y;
    EXPECT_EQ(painted, 9 * 34) << "row " << y;
  }
  EXPECT_EQ(PaintedOutsideTheBar(), 0);
  // The two reds alternate along a row and form a checkerboard across rows.
  EXPECT_EQ(Pixel(162, 178), 196);
  EXPECT_EQ(Pixel(163, 178), 197);
  EXPECT_EQ(Pixel(163, 179), 196);
  EXPECT_EQ(Pixel(164, 179), 197);
  EXPECT_EQ(Pixel(197, 178), 196);  // block 1 starts again with the first red
  EXPECT_EQ(Pixel(196, 178), 0);    // the even rows leave one column between blocks
  EXPECT_EQ(Pixel(196, 179), 197);  // which the odd rows fill
}

TEST_F(LoadingBarTest, EachBlockIsPresentedAtOnce) {
  ASSERT_TRUE(MachineSetGraphicsMode(640, 480));
  screen.frameBuffer = MachineFrameBuffer();
  SetTextureWidth(textures[7], 320);
  AdvanceLoadingBar();
  EXPECT_EQ(SimFrameBuffer()[178 * 640 + 162], 196);
  EXPECT_EQ(SimFrameBuffer()[178 * 640 + 197], 0);
  AdvanceLoadingBar();
  EXPECT_EQ(SimFrameBuffer()[178 * 640 + 197], 196);
  EXPECT_EQ(SimRetraceCount(), 0u);  // no wait for the retrace
}

TEST_F(LoadingBarTest, AMissingLoadingPictureCentresTheBarOnTheScreen) {
  AdvanceLoadingBar();
  int first, last, painted;
  RowExtent(178, first, last, painted);
  EXPECT_EQ(first, 322);
  EXPECT_EQ(last, 355);
}

TEST_F(LoadingBarTest, ALoadingPictureWiderThanTheScreenKeepsTheBarOnItsRows) {
  SetTextureWidth(textures[7], 4000);
  for (int block = 0; block < 9; ++block) AdvanceLoadingBar();
  EXPECT_EQ(PaintedOutsideTheBar(), 0);
  int first, last, painted;
  RowExtent(178, first, last, painted);
  EXPECT_EQ(painted, 0);  // x0 = 320 - 2000: every block lies left of the screen
}

using FatalErrorTest = PlayTest;

struct FatalCase {
  const char* name;
  const char* message;
  int column;
};

class FatalErrorScreenTest : public FatalErrorTest,
                             public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalErrorScreenTest, OneBlueRowCentresTheMessageAndTheExitCodeIsOne) {
  const FatalCase& c = GetParam();
  SetVideoMode(0x101);
  ASSERT_TRUE(SimInGraphicsMode());
  EXPECT_EQ(StopCode([&] { FatalError(c.message); }), 1);
  EXPECT_FALSE(SimInGraphicsMode());

  const std::string row1 = TextRow(1);
  const size_t length = std::strlen(c.message);
  EXPECT_EQ(row1.find(c.message), static_cast<size_t>(c.column - 1));
  EXPECT_EQ(Trimmed(row1).size(), static_cast<size_t>(c.column - 1) + length);
  for (int column = 1; column <= kTextColumns; ++column) {
    EXPECT_EQ(AttributeAt(column, 1), 0x17) << "column " << column;
  }
  for (int row = 2; row <= kTextRows; ++row) {
    EXPECT_EQ(Trimmed(TextRow(row)), "") << "row " << row;
    for (int column = 1; column <= kTextColumns; ++column) {
      ASSERT_EQ(AttributeAt(column, row) & 0x70, 0) << column << "," << row;
    }
  }
  EXPECT_STREQ(SimLastFailure(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FatalErrorScreenTest,
    ::testing::Values(FatalCase{"FileNotFound", "ERROR 1: FILE NOT FOUND", 29},
                      FatalCase{"TooSmallOfMemory", "ERROR 2: TOO SMALL OF MEMORY", 26},
                      FatalCase{"OneCharacter", "X", 40}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FatalErrorTest, AnOverlongMessageIsCutToOneLineOfTheCopy) {
  std::string message(300, 'M');
  EXPECT_EQ(StopCode([&] { FatalError(message.c_str()); }), 1);
  EXPECT_EQ(std::strlen(SimLastFailure()), 255u);
}

using StartUpTest = PlayTest;

TEST_F(StartUpTest, TooLittleMemoryStopsBeforeTheKeyboardIsTaken) {
  SimSetLargestFreeBlock(189999);
  EXPECT_EQ(StopCode([] { StartUp(); }), 1);
  EXPECT_EQ(SimKeyboardHandler(), nullptr);
  EXPECT_EQ(TextRow(1).find("ERROR 2: TOO SMALL OF MEMORY"), 25u);
}

TEST_F(StartUpTest, ExactlyTheThresholdIsEnough) {
  SimSetLargestFreeBlock(190000);
  // Start-up goes on to the title screen and waits there for a key that the
  // empty script never brings.
  EXPECT_EQ(StopCode([] { StartUp(); }), kSimExitScriptEnded);
  EXPECT_NE(SimKeyboardHandler(), nullptr);
  EXPECT_EQ(SimRetraceCount(), 111u);  // the whole title slide
}

using ShutDownTest = PlayTest;

TEST_F(ShutDownTest, PrintsTheBannerAndTheStatisticsInLightGreyAndEndsWithZero) {
  SetVideoMode(0x101);
  AllocateBackBuffer();
  InstallKeyboard();
  MachineSpeakerOn(2000);
  gameState.frameCount = 500;
  gameState.startTicks = 1000;
  gameState.endTicks = 1100;
  EXPECT_EQ(StopCode([] { ShutDown(); }), 0);
  EXPECT_EQ(backBuffer, nullptr);
  for (int level = 0; level < kLevelCount; ++level) EXPECT_EQ(levelMaps[level], nullptr);
  EXPECT_EQ(SimKeyboardHandler(), nullptr);
  EXPECT_FALSE(SimSpeakerIsOn());
  EXPECT_FALSE(SimInGraphicsMode());
  EXPECT_EQ(Trimmed(TextRow(1)), "Echo Maze");
  EXPECT_EQ(Trimmed(TextRow(2)), "500 frames");
  EXPECT_EQ(Trimmed(TextRow(3)), "You played 5 seconds.");
  EXPECT_EQ(Trimmed(TextRow(4)), "91 fps");
  EXPECT_EQ(Trimmed(TextRow(5)), "");
  EXPECT_EQ(AttributeAt(1, 1), 0x07);
}

}  // namespace
