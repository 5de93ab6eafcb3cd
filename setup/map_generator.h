// The map generator: random fields of walls with a start in the top row and
// an exit near the bottom, the difficulty setting how many walls there are.
#pragma once

#include <iterator>

#include "shared/map_layout.h"

// The difficulties by their names, easiest first: the chooser's Left and
// Right walk this list.
inline constexpr const char* kDifficultyNames[] = {
    "Bardzo łatwy", "Łatwy", "Średni", "Trudny", "Bardzo trudny",
};
constexpr int kDifficultyCount = static_cast<int>(std::size(kDifficultyNames));
constexpr int kDefaultDifficulty = 2;  // "Średni", where the chooser opens

// The chooser's question, with the level's name right behind its colon.
constexpr const char* kDifficultyPrompt = "Wybierz poziom trudności:";

// The wall divisor of a difficulty: a cell decided by density is a wall when
// Random(100) is a multiple of it.
constexpr int WallDivisor(int difficulty) { return 7 - difficulty; }

// Fills map with a new random maze of the given difficulty (0 to 4).
void GenerateMap(TileMap& map, int difficulty);

// Writes the 4096 cells of map as the named file, replacing the old file
// whole (a failure stops the program and leaves the old file as it was).
void WriteMapFile(const char* name, const TileMap& map);

// Generates and writes map1.map, map2.map and map3.map, one after the other.
void WriteNewMaps(int difficulty);

// The dialog behind "Generuj nowe mapy": asks for a difficulty, then writes
// the three maps; Esc leaves without writing. Returns with attribute 30h.
void GenerateMaps();
