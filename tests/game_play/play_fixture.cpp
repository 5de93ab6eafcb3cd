#include "tests/game_play/play_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/assets/maps.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/game_reset.h"
#include "game/play/game_state.h"
#include "platform/sim/sim_machine.h"
#include "shared/config.h"
#include "shared/memory.h"

void PlayTest::SetUp() {
  SimSetEndThrows(true);
  SimReset();
  ResetGameRecords();
  gameConfig = GameConfig{kDefaultBeepFrequency, kDefaultBeepInterval, kDefaultModeNumber};
  for (int level = 0; level < kLevelCount; ++level) {
    levelMaps[level] = static_cast<TileMap*>(AllocateBlock(sizeof(TileMap)));
    *levelMaps[level] = TileMap{};
  }

  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previousDirectory = cwd;
  char pattern[] = "/tmp/game_play_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory = pattern;
  ASSERT_EQ(chdir(directory.c_str()), 0);
}

void PlayTest::TearDown() {
  ResetGameRecords();
  if (!previousDirectory.empty()) (void)chdir(previousDirectory.c_str());
  if (!directory.empty()) {
    std::error_code ignored;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(directory, ignored);
  }
}

void PlayTest::SetCell(int level, int column, int row, uint8_t value) {
  levelMaps[level]->cells[MapIndex(column, row)] = value;
}

void PlayTest::PlacePlayer(double x, double y) {
  gameState.exactX = x;
  gameState.exactY = y;
  gameState.playerX = static_cast<int16_t>(static_cast<int32_t>(x));
  gameState.playerY = static_cast<int16_t>(static_cast<int32_t>(y));
  gameState.speed = 0;
}

void PlayTest::HoldKeys(std::initializer_list<uint8_t> keys) {
  for (int key = 0; key < kKeyCount; ++key) keyState[key] = 0;
  for (uint8_t key : keys) keyState[key] = 1;
}

void PlayTest::UseScreen640x480() {
  screen.width = 640;
  screen.height = 480;
  screen.frameBytes = 640 * 480;
  screen.frameBuffer = nullptr;
  AllocateBackBuffer();
  ClearBackBuffer();
}

std::string TextRow(int row) {
  const uint8_t* text = SimTextMemory();
  std::string line;
  for (int column = 0; column < kTextColumns; ++column) {
    line += static_cast<char>(text[((row - 1) * kTextColumns + column) * 2]);
  }
  return line;
}

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
