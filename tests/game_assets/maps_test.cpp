#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/game_display/display_fixture.h"
#include "game/assets/maps.h"
#include "game/display/screen.h"
#include "game/play/loading_screen.h"
#include "game/play/startup.h"

namespace {

std::vector<uint8_t> MapBytes(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

bool HoldsMap(int level, const std::vector<uint8_t>& bytes) {
  const TileMap* map = levelMaps[level];
  if (map == nullptr) return false;
  for (int i = 0; i < kMapCells; ++i) {
    if (map->cells[i] != bytes[static_cast<size_t>(i)]) return false;
  }
  return true;
}

using MapsTest = DisplayTest;

TEST_F(MapsTest, LoadsExactlyTheFirst4096Bytes) {
  std::vector<uint8_t> exact = MapBytes(4096, 1);
  std::vector<uint8_t> longer = MapBytes(4097, 2);
  WriteFileBytes("map1.map", exact);
  WriteFileBytes("map2.map", longer);
  EXPECT_TRUE(LoadMap("map1.map", 0));
  EXPECT_TRUE(LoadMap("map2.map", 1));
  EXPECT_TRUE(HoldsMap(0, exact));
  EXPECT_TRUE(HoldsMap(1, longer));
  EXPECT_EQ(levelMaps[2], nullptr);
}

TEST_F(MapsTest, AMissingOrReadOnlyFileChangesNothing) {
  EXPECT_FALSE(LoadMap("map1.map", 0));
  EXPECT_EQ(levelMaps[0], nullptr);
  WriteFileBytes("map1.map", MapBytes(4096, 0));
  ASSERT_EQ(chmod("map1.map", 0444), 0);
  EXPECT_FALSE(LoadMap("map1.map", 0));
  EXPECT_EQ(levelMaps[0], nullptr);
}

TEST_F(MapsTest, AShortFileStopsWithError100) {
  WriteFileBytes("map2.map", MapBytes(4095, 0));
  EXPECT_EQ(EndCode([] { LoadMap("map2.map", 1); }), 100);
}

class LoadMapsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    StartGraphics(0x101);
    loadStep = 6;  // after the six tile images
    for (int level = 0; level < 3; ++level) {
      maps[level] = MapBytes(4096, static_cast<uint8_t>(level * 50));
      WriteFileBytes("map" + std::to_string(level + 1) + ".map", maps[level]);
    }
  }
  std::vector<uint8_t> maps[3];
};

TEST_F(LoadMapsTest, LoadsTheThreeLevelsWithABarBlockEach) {
  LoadMaps();
  for (int level = 0; level < 3; ++level) EXPECT_TRUE(HoldsMap(level, maps[level])) << level;
  EXPECT_EQ(loadStep, 9);
  ReleaseMaps();
  for (TileMap* map : levelMaps) EXPECT_EQ(map, nullptr);
}

TEST_F(LoadMapsTest, AMissingLastMapEndsStartUpAfterTwo) {
  std::remove("map3.map");
  EXPECT_NE(EndCode([] { LoadMaps(); }), -1);
  EXPECT_EQ(loadStep, 8);
  EXPECT_TRUE(HoldsMap(0, maps[0]));
  EXPECT_TRUE(HoldsMap(1, maps[1]));
  EXPECT_EQ(levelMaps[2], nullptr);
  EXPECT_NE(TextRow(1).find("ERROR 1: FILE NOT FOUND"), std::string::npos) << TextRow(1);
}

TEST_F(LoadMapsTest, AShortSecondMapStopsAfterTheFirstBlock) {
  WriteFileBytes("map2.map", MapBytes(4095, 0));
  EXPECT_EQ(EndCode([] { LoadMaps(); }), 100);
  EXPECT_EQ(loadStep, 7);
  EXPECT_TRUE(HoldsMap(0, maps[0]));
}

}  // namespace
