// The map generator's rules, its walls per difficulty, and the random
// generator under it.
#include "setup/map_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sim/sim_machine.h"
#include "setup/random.h"
#include "tests/setup/map_check.h"

namespace {

TEST(MapGenerator, KeepsItsValuesStartsAndExitsWhereTheyMayLie) {
  TileMap map;
  int withStart = 0;
  int withExit = 0;
  int startInExitWindow = 0;
  for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
    SeedRandom(1000 + difficulty);
    for (int round = 0; round < 200; ++round) {
      GenerateMap(map, difficulty);
      ASSERT_EQ("", GeneratedMapFault(map)) << "difficulty " << difficulty << " map " << round;
      const uint8_t* first = map.cells;
      const uint8_t* end = first + kMapCells;
      const uint8_t* start = std::find(first, end, uint8_t{2});
      withStart += start != end;
      withExit += std::find(first, end, uint8_t{3}) != end;
      startInExitWindow += start != end && start - first >= 3901;
    }
  }
  // Nearly every map gets both; a start falls into the exit window only when
  // no cell of row 0 became one, which is rare.
  EXPECT_GT(withStart, 990);
  EXPECT_GT(withExit, 990);
  EXPECT_LT(startInExitWindow, 20);
}

struct WallCase {
  int difficulty;
  double share;  // walls per cell decided by density
};

class WallShare : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallShare, ApproachesTheMultiplesOfTheDivisorAmongAHundred) {
  const WallCase& wall = GetParam();
  SeedRandom(77 + wall.difficulty);
  TileMap map;
  long walls = 0;
  long cells = 0;
  for (int round = 0; round < 300; ++round) {
    GenerateMap(map, wall.difficulty);
    walls += WallsOutsideWindows(map);
    cells += CellsOutsideWindows();
  }
  double share = static_cast<double>(walls) / static_cast<double>(cells);
  // Over 1.2 million cells one standard deviation is below 0.0005.
  EXPECT_NEAR(wall.share, share, 0.004);
}

INSTANTIATE_TEST_SUITE_P(Setup, WallShare,
                         ::testing::Values(WallCase{0, 0.15}, WallCase{1, 0.17},
                                           WallCase{2, 0.20}, WallCase{3, 0.25},
                                           WallCase{4, 0.34}));

// The documented order of draws, transcribed on its own: the shipped default
// maps come from a fixed seed, so a change of this order changes them.
void ReferenceMap(TileMap& map, int difficulty) {
  bool start = false;
  bool exit = false;
  for (int k = 0; k < kMapCells; ++k) {
    int kind = -1;
    if (k > static_cast<int>(Random(20)) + 10 && k < static_cast<int>(Random(20)) + 31) {
      kind = static_cast<int>(Random(3));
    } else if (k > static_cast<int>(Random(70)) + 3900 &&
               k < static_cast<int>(Random(70)) + 3971) {
      kind = static_cast<int>(Random(4));
    }
    if (kind == 2) {
      map.cells[k] = start ? 0 : 2;
      start = true;
    } else if (kind == 3) {
      map.cells[k] = exit ? 0 : 3;
      exit = true;
    } else {
      map.cells[k] = Random(100) % static_cast<uint32_t>(7 - difficulty) == 0 ? 1 : 0;
    }
  }
}

TEST(MapGenerator, DrawsInTheDocumentedOrder) {
  for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
    TileMap generated;
    TileMap reference;
    SeedRandom(5 + difficulty);
    for (int round = 0; round < 3; ++round) GenerateMap(generated, difficulty);
    SeedRandom(5 + difficulty);
    for (int round = 0; round < 3; ++round) ReferenceMap(reference, difficulty);
    EXPECT_EQ(0, std::memcmp(generated.cells, reference.cells, kMapCells))
        << "difficulty " << difficulty;
  }
}

TEST(RandomGenerator, DrawsEveryValueBelowTheBoundEquallyOften) {
  SeedRandom(99);
  for (uint32_t bound : {1u, 3u, 4u, 20u, 70u, 100u}) {
    long counts[100] = {};
    const long draws = 2000 * static_cast<long>(bound);
    for (long draw = 0; draw < draws; ++draw) {
      uint32_t value = Random(bound);
      ASSERT_LT(value, bound);
      ++counts[value];
    }
    if (bound == 1) continue;
    // Pearson's statistic: mean bound - 1, spread sqrt(2 (bound - 1)).
    double expected = static_cast<double>(draws) / bound;
    double chiSquare = 0;
    for (uint32_t value = 0; value < bound; ++value) {
      double difference = static_cast<double>(counts[value]) - expected;
      chiSquare += difference * difference / expected;
    }
    EXPECT_LT(chiSquare, (bound - 1) + 6 * std::sqrt(2.0 * (bound - 1))) << "bound " << bound;
  }
}

TEST(RandomGenerator, TheSameSeedRepeatsAndTheTimeOfDaySeedsIt) {
  auto firstDraws = [] {
    uint64_t draws = 0;
    for (int i = 0; i < 8; ++i) draws = draws * 100 + Random(100);
    return draws;
  };
  SeedRandom(42);
  uint64_t a = firstDraws();
  SeedRandom(42);
  EXPECT_EQ(a, firstDraws());
  SeedRandom(43);
  EXPECT_NE(a, firstDraws());

  SimSetEndThrows(true);
  SimReset();
  SimSetStartTimeOfDay(13, 5, 7, 42);
  SeedRandomFromTimeOfDay();
  uint64_t atOneTime = firstDraws();
  SimReset();
  SimSetStartTimeOfDay(13, 5, 7, 43);
  SeedRandomFromTimeOfDay();
  EXPECT_NE(atOneTime, firstDraws());

  FixRandomSeed(42);
  SeedRandomFromTimeOfDay();
  EXPECT_EQ(a, firstDraws());
  ForgetFixedRandomSeed();
}

}  // namespace
