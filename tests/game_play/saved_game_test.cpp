#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/game_state.h"
#include "game/play/saved_game.h"
#include "tests/game_play/play_fixture.h"

namespace {

void ExpectSameState(const GameState& a, const GameState& b) {
  EXPECT_EQ(a.startX, b.startX);
  EXPECT_EQ(a.startY, b.startY);
  EXPECT_EQ(a.exitX, b.exitX);
  EXPECT_EQ(a.exitY, b.exitY);
  EXPECT_EQ(a.playerX, b.playerX);
  EXPECT_EQ(a.playerY, b.playerY);
  EXPECT_EQ(a.anchorX, b.anchorX);
  EXPECT_EQ(a.anchorY, b.anchorY);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.direction, b.direction);
  EXPECT_EQ(a.frameCount, b.frameCount);
  EXPECT_EQ(a.beepPeriod, b.beepPeriod);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.exactX, b.exactX);
  EXPECT_EQ(a.exactY, b.exactY);
  EXPECT_EQ(a.startTicks, b.startTicks);
  EXPECT_EQ(a.endTicks, b.endTicks);
}

class SavedGameTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    UseScreen640x480();
    SetCell(1, 7, 8, kCellStart);
    SetCell(1, 20, 30, kCellExit);
  }

  static void WriteFile(const std::vector<uint8_t>& bytes) {
    std::ofstream out("SAVEGAME.SAV", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<uint8_t> ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A state that LoadGame must either replace or leave exactly alone.
  void SetPlayingState() {
    gameState.level = 0;
    PlacePlayer(1000.25, 700.75);
    gameState.speed = 0.7;
    gameState.direction = 3;
    gameState.startX = 11;
    gameState.startY = 12;
    gameState.exitX = 13;
    gameState.exitY = 14;
    gameState.anchorX = 15;
    gameState.anchorY = 16;
    gameState.frameCount = 4321;
    gameState.startTicks = 99;
  }
};

TEST_F(SavedGameTest, SaveWritesLevelColumnAndRowAndClearsF6) {
  gameState.level = 1;
  PlacePlayer(330, 170);
  keyState[kKeyF6] = 1;
  SaveGame();
  EXPECT_EQ(ReadFile("SAVEGAME.SAV"), (std::vector<uint8_t>{0x01, 0x0A, 0x05}));
  EXPECT_EQ(keyState[kKeyF6], 0);
}

TEST_F(SavedGameTest, SaveAtMinusOneStoresCellZero) {
  gameState.level = 2;
  PlacePlayer(-0.5, -1.0);
  SaveGame();
  EXPECT_EQ(ReadFile("SAVEGAME.SAV"), (std::vector<uint8_t>{0x02, 0x00, 0x00}));
}

TEST_F(SavedGameTest, SaveReplacesAnOlderSaveOfAnyLetterCase) {
  {
    std::ofstream out("savegame.sav", std::ios::binary);
    out << "older and longer";
  }
  gameState.level = 0;
  PlacePlayer(64, 96);
  SaveGame();
  EXPECT_EQ(ReadFile("savegame.sav"), (std::vector<uint8_t>{0x00, 0x02, 0x03}));
}

TEST_F(SavedGameTest, LoadPutsThePlayerAtRestOnTheSavedCell) {
  gameState.level = 1;
  PlacePlayer(330, 170);
  SaveGame();

  SetPlayingState();
  keyState[kKeyF9] = 1;
  LoadGame();
  EXPECT_EQ(gameState.level, 1);
  EXPECT_EQ(gameState.playerX, 320);
  EXPECT_EQ(gameState.playerY, 160);
  EXPECT_EQ(gameState.exactX, 320.0);
  EXPECT_EQ(gameState.exactY, 160.0);
  EXPECT_EQ(gameState.speed, 0.0);
  EXPECT_EQ(gameState.startX, 7 * 32);  // level 1's start and exit are placed
  EXPECT_EQ(gameState.startY, 8 * 32);
  EXPECT_EQ(gameState.exitX, 20 * 32);
  EXPECT_EQ(gameState.exitY, 30 * 32);
  EXPECT_EQ(gameState.anchorX, 304);
  EXPECT_EQ(gameState.anchorY, 224);
  EXPECT_EQ(gameState.direction, 3);  // not saved, not touched
  EXPECT_EQ(gameState.frameCount, 4321);
  EXPECT_EQ(gameState.startTicks, 99);
  EXPECT_EQ(keyState[kKeyF9], 0);
}

TEST_F(SavedGameTest, LoadReadsOnlyTheFirstThreeBytes) {
  WriteFile({0x02, 0x3F, 0x3F, 0x01, 0x02});
  SetPlayingState();
  LoadGame();
  EXPECT_EQ(gameState.level, 2);
  EXPECT_EQ(gameState.playerX, 2016);
  EXPECT_EQ(gameState.playerY, 2016);
}

struct IgnoredCase {
  const char* name;
  std::vector<uint8_t> bytes;  // empty: no file at all
  bool readOnly;
};

class SavedGameIgnoredTest : public SavedGameTest,
                             public ::testing::WithParamInterface<IgnoredCase> {};

// A missing or unopenable file, and a file naming a level or cell the game
// does not have, change nothing and leave F9 held.
TEST_P(SavedGameIgnoredTest, LoadChangesNothing) {
  const IgnoredCase& c = GetParam();
  if (!c.bytes.empty()) WriteFile(c.bytes);
  if (c.readOnly) {
    ASSERT_EQ(chmod("SAVEGAME.SAV", 0444), 0);
  }
  SetPlayingState();
  const GameState before = gameState;
  keyState[kKeyF9] = 1;
  LoadGame();
  ExpectSameState(before, gameState);
  EXPECT_EQ(keyState[kKeyF9], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedGameIgnoredTest,
    ::testing::Values(IgnoredCase{"Missing", {}, false},
                      IgnoredCase{"ReadOnly", {0x01, 0x0A, 0x05}, true},
                      IgnoredCase{"LevelThree", {0x03, 0x00, 0x00}, false},
                      IgnoredCase{"LevelMax", {0xFF, 0x00, 0x00}, false},
                      IgnoredCase{"ColumnSixtyFour", {0x00, 0x40, 0x00}, false},
                      IgnoredCase{"RowSixtyFour", {0x00, 0x00, 0x40}, false},
                      IgnoredCase{"AllMax", {0xFF, 0xFF, 0xFF}, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SavedGameTest, AShortFileStopsWithError100) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0x01}, std::vector<uint8_t>{0x01, 0x0A}}) {
    WriteFile(bytes);
    EXPECT_EQ(StopCode([] { LoadGame(); }), 100) << bytes.size() << " bytes";
  }
}

TEST_F(SavedGameTest, SavingOverAReadOnlyFileStopsWithError5AndKeepsIt) {
  WriteFile({0x02, 0x01, 0x01});
  ASSERT_EQ(chmod("SAVEGAME.SAV", 0444), 0);
  gameState.level = 0;
  PlacePlayer(320, 320);
  keyState[kKeyF6] = 1;
  EXPECT_EQ(StopCode([] { SaveGame(); }), 5);
  EXPECT_EQ(ReadFile("SAVEGAME.SAV"), (std::vector<uint8_t>{0x02, 0x01, 0x01}));
  EXPECT_EQ(keyState[kKeyF6], 1);
  // Nothing but the old file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
