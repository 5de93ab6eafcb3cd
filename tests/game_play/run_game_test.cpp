// The frame loop as a whole: the real start-up with pictures and maps made
// here, keys from the sim's script, the game ending in its own shutdown.
#include <fstream>
#include <string>
#include <vector>

#include "game/assets/maps.h"
#include "game/input/keyboard.h"
#include "game/play/frame_loop.h"
#include "game/play/game_state.h"
#include "platform/sim/sim_machine.h"
#include "tests/game_play/play_fixture.h"

namespace {

struct Pass {
  int32_t frameCount;
  uint8_t level;
  int16_t playerX, playerY;
  double speed;
  bool speakerOn;
};

std::vector<Pass> passes;
void (*onPass)(const Pass&) = nullptr;

void RecordPass() {
  Pass pass{gameState.frameCount, gameState.level, gameState.playerX, gameState.playerY,
            gameState.speed, SimSpeakerIsOn()};
  passes.push_back(pass);
  if (onPass != nullptr) onPass(pass);
}

void WriteBitmap(const char* name, int32_t width, int32_t height, uint8_t colour) {
  std::vector<uint8_t> bytes(1078 + static_cast<size_t>(width * height), colour);
  std::fill(bytes.begin(), bytes.begin() + 1078, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    bytes[18 + i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
    bytes[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
  }
  for (int entry = 0; entry < 256; ++entry) {
    bytes[54 + 4 * entry + 2] = static_cast<uint8_t>(entry);  // red ramp
  }
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every level: open floor, the start in column 1 and the exit right beside it
// in column 2, both in row 5.
void WriteMap(const char* name) {
  std::vector<uint8_t> cells(kMapCells, kCellFloor);
  cells[MapIndex(1, 5)] = kCellStart;
  cells[MapIndex(2, 5)] = kCellExit;
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(cells.data()), kMapCells);
}

constexpr uint8_t kRightMake = 0x4D;
constexpr uint8_t kEscMake = 0x01;
constexpr uint8_t kF3Make = 0x3D;
constexpr uint8_t kF3Break = 0xBD;

class RunGameTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ReleaseMaps();  // start-up loads its own
    for (int i = 1; i <= 6; ++i) WriteBitmap(("tex" + std::to_string(i) + ".bmp").c_str(), 32, 32, 1);
    WriteBitmap("tex7.bmp", 320, 40, 2);
    WriteBitmap("tex8.bmp", 320, 40, 3);
    WriteBitmap("tex9.bmp", 200, 8, 4);
    WriteBitmap("tex10.bmp", 8, 8, 5);
    WriteMap("map1.map");
    WriteMap("map2.map");
    WriteMap("map3.map");
    passes.clear();
    onPass = nullptr;
    frameObserver = RecordPass;
  }

  void TearDown() override {
    onPass = nullptr;
    PlayTest::TearDown();
  }

  static int Run() {
    return StopCode([] { RunGame(); });
  }
};

// Right is pressed on the title screen (ending its wait) and held for good.
// From rest a level's 32 pixels to the next cell take 43 frames; the third
// exit ends the game.
TEST_F(RunGameTest, HoldingRightWinsEveryLevelAndReportsTheFrames) {
  SimQueueKeyByte(115, kRightMake);
  EXPECT_EQ(Run(), 0);
  ASSERT_FALSE(passes.empty());
  const Pass& last = passes.back();
  EXPECT_EQ(last.level, 2);
  EXPECT_EQ(last.frameCount, 128);  // the winning frame is not counted
  EXPECT_EQ(passes[42].level, 1);   // the level advance comes in the 43rd frame
  EXPECT_EQ(passes[41].level, 0);
  EXPECT_EQ(passes[42].speed, 0.0);
  EXPECT_EQ(passes[42].playerX, 32);  // the next level's start
  EXPECT_EQ(passes[85].level, 2);
  EXPECT_FALSE(SimSpeakerIsOn());
  EXPECT_EQ(Trimmed(TextRow(1)), "Echo Maze");
  EXPECT_EQ(Trimmed(TextRow(2)), "128 frames");
}

// Esc arrives during the flash of the first exit: the exit test has already
// advanced the level, then the Esc test of the same frame ends the game.
TEST_F(RunGameTest, TheExitTestComesBeforeEsc) {
  SimQueueKeyByte(115, kRightMake);
  onPass = [](const Pass& pass) {
    if (pass.frameCount == 42 && pass.level == 0) SimQueueKeyByte(SimRetraceCount(), kEscMake);
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(gameState.frameCount, 42);
}

// While F3 is held, every pass puts the player back on level 0's start,
// draws nothing and does not count; the program still hears F3's release.
TEST_F(RunGameTest, HeldF3RestartsEveryPassAndFrameCountStandsStill) {
  SimQueueKeyByte(115, kRightMake);
  onPass = [](const Pass& pass) {
    if (pass.frameCount == 20 && passes.size() == 20) {
      const uint64_t now = SimRetraceCount();
      SimQueueKeyByte(now, kF3Make);
      SimQueueKeyByte(now + 30, kF3Break);
      SimQueueKeyByte(now + 31, kEscMake);
    }
  };
  EXPECT_EQ(Run(), 0);

  // Frame 20 completes (frameCount 21) before F3 is seen; the passes cut
  // short by F3 follow with the same count.
  int restarts = 0;
  double speedBefore = 0;
  for (size_t i = 21; i < passes.size() && passes[i].frameCount == 21; ++i) {
    ++restarts;
    EXPECT_EQ(passes[i].level, 0);
    EXPECT_EQ(passes[i].playerX, 32);
    EXPECT_EQ(passes[i].playerY, 160);
    EXPECT_GE(passes[i].speed, speedBefore);  // F3 keeps the speed; Right still raises it
    speedBefore = passes[i].speed;
  }
  EXPECT_EQ(passes[20].frameCount, 21);
  EXPECT_GT(passes[20].playerX, 32);
  // Half a second of F3 at one pass per timer tick, plus the pass that counts.
  EXPECT_GE(restarts, 8);
  EXPECT_LE(restarts, 12);
  EXPECT_EQ(gameState.frameCount, passes.back().frameCount);
}

}  // namespace
