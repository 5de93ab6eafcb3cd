// Whole runs of the game through game-sim, each in a directory of its own
// with pictures, maps and settings made here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/game_flows/flow_fixture.h"

namespace {

// Space on the title screen (it waits from refresh 111 on).
constexpr char kPastTitle[] = "@112 tap Space\n";
constexpr int kStart = 64;  // the standard start cell (2, 2) in world pixels

std::string Spaces(int count) { return std::string(static_cast<size_t>(count), ' '); }

const TraceLine* LineAfterFrames(const SimRun& run, int32_t frames) {
  for (const TraceLine& line : run.trace) {
    if (line.frameCount == frames) return &line;
  }
  return nullptr;
}

// The BIOS tick count at refresh r, from a start of 0: floor(r / 60 * 18.2065).
int64_t TicksAtRefresh(uint64_t retrace) {
  return static_cast<int64_t>(retrace * 182065 / 600000);
}

// The time line for e ticks of play.
std::string ExpectedTimeLine(int64_t e) {
  auto s = static_cast<int64_t>(static_cast<double>(e) * 0.054945054);
  if (s > 59) {
    auto m = static_cast<int64_t>(static_cast<double>(e) * 0.00091575);
    return "You played " + std::to_string(m) + " minutes and " + std::to_string(s % 60) +
           " seconds.";
  }
  return "You played " + std::to_string(s) + " seconds.";
}

// A block of the loading bar in the picture of a 640-pixel screen with a
// 320-pixel loading picture: its first two pixels on row 178 are the two reds.
bool BarBlockDrawn(const std::string& picture, int block) {
  Rgb first{}, second{};
  int x = 162 + 35 * block;
  if (!ReadPngPixel(picture, x, 178, first) || !ReadPngPixel(picture, x + 1, 178, second)) {
    return false;
  }
  return first.r == 243 && first.g == 0 && first.b == 0 && second.r == 255 && second.g == 0 &&
         second.b == 0;
}

bool LoadingPictureAt(const std::string& picture, int block) {
  Rgb colour{};
  Rgb expected = StandardColour(80);
  return ReadPngPixel(picture, 162 + 35 * block, 178, colour) && colour.r == expected.r &&
         colour.g == expected.g && colour.b == expected.b;
}

// ---- motion ----------------------------------------------------------------

class HoldingRight : public ::testing::TestWithParam<bool> {};

TEST_P(HoldingRight, AcceleratesGlidesAndStopsByTheMotionRules) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteMap("map1.map", GameDirectory::OpenMap(2, 2, 60, 40));
  std::vector<std::string> options;
  if (GetParam()) options.push_back("--grey-arrows");
  SimRun run = game.Run(std::string(kPastTitle) +
                            "play press Right\n"
                            "frame:41 release Right\n"
                            "frame:70 tap Esc\n",
                        options);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  for (int32_t n = 1; n <= 21; ++n) {
    const TraceLine* line = LineAfterFrames(run, n);
    ASSERT_NE(line, nullptr) << n;
    EXPECT_NEAR(line->exactX, kStart + 0.05 * n * (n - 1) / 2, 1e-9) << n;
    EXPECT_EQ(line->playerX, static_cast<int>(line->exactX)) << n;
    EXPECT_EQ(line->direction, 1);
  }
  const TraceLine* full = LineAfterFrames(run, 21);
  EXPECT_NEAR(full->exactX - kStart, 10.5, 1e-9);
  EXPECT_EQ(full->speed, 1.0000000000000002);  // twenty steps of 0.05 land a hair above 1
  EXPECT_NEAR(LineAfterFrames(run, 41)->exactX - kStart, 30.5, 1e-9);  // then 1 pixel a frame

  // Released: 9.5 pixels more over 20 frames, the last with a speed a hair
  // below 0, then rest.
  const TraceLine* coasted = LineAfterFrames(run, 61);
  EXPECT_NEAR(coasted->exactX - kStart, 40.0, 1e-9);
  EXPECT_LT(coasted->speed, 0.0);
  EXPECT_GT(coasted->speed, -1e-15);
  const TraceLine* resting = LineAfterFrames(run, 62);
  EXPECT_EQ(resting->speed, 0.0);
  EXPECT_EQ(LineAfterFrames(run, 70)->exactX, resting->exactX);
  EXPECT_EQ(resting->playerX, static_cast<int>(resting->exactX));
}

INSTANTIATE_TEST_SUITE_P(Arrows, HoldingRight, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "Grey" : "Pad"; });

// ---- playing through -------------------------------------------------------

class PlayingThrough : public ::testing::TestWithParam<int32_t> {};

TEST_P(PlayingThrough, AllThreeLevelsEndWithTheStatistics) {
  GameDirectory game;
  game.WriteStandardGame();
  const int32_t startTicks = GetParam();
  SimRun run = game.Run(std::string(kPastTitle) + "play press Right\n",
                        {"--start-ticks", std::to_string(startTicks)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.trace.empty());

  // Eight cells to the right: 21 frames to full speed and 10.5 pixels, then
  // 1 pixel a frame; the 267th step reaches x 320, the exit's column.
  std::set<int> levels;
  for (const TraceLine& line : run.trace) levels.insert(line.level);
  EXPECT_EQ(levels, (std::set<int>{0, 1, 2}));
  const TraceLine* lastOfLevel0 = LineAfterFrames(run, 267);
  ASSERT_NE(lastOfLevel0, nullptr);
  EXPECT_EQ(lastOfLevel0->level, 1);
  EXPECT_EQ(lastOfLevel0->playerX, kStart);  // placed on level 1's start, at rest
  EXPECT_EQ(lastOfLevel0->speed, 0.0);
  EXPECT_EQ(LineAfterFrames(run, 266)->level, 0);
  const TraceLine& last = run.trace.back();
  EXPECT_EQ(last.frameCount, 800);

  // Flash (10 refreshes) and fade (64) after the exit of each level.
  EXPECT_EQ(lastOfLevel0->retrace - LineAfterFrames(run, 266)->retrace, 1u + 74u);
  const uint64_t playBegan = run.trace.front().retrace - 1;
  const uint64_t won = last.retrace - 74;
  // The same ticks of play whether or not the count restarts at midnight.
  const int64_t e = TicksAtRefresh(won) - TicksAtRefresh(playBegan);

  EXPECT_EQ(OutputRow(run.out, 1), "Echo Maze");
  EXPECT_EQ(OutputRow(run.out, 2), "800 frames");
  EXPECT_EQ(OutputRow(run.out, 3), ExpectedTimeLine(e));
  long long fps = std::llround(800.0 / (static_cast<double>(e) * 0.054945054));
  EXPECT_EQ(OutputRow(run.out, 4), std::to_string(fps) + " fps");
}

// From midnight, and from 100 ticks before it, so that play crosses it.
INSTANTIATE_TEST_SUITE_P(StartTicks, PlayingThrough, ::testing::Values(0, 1573040 - 100),
                         [](const auto& testCase) {
                           return testCase.param == 0 ? "FromMidnight" : "AcrossMidnight";
                         });

TEST(PlayStatistics, FromTenSecondsBeforeMidnightToFiveAfterReads15Seconds) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteMap("map1.map", GameDirectory::OpenMap(2, 2, 60, 40));
  // Where play begins, then the count there is set to 1572857 (23:59:50).
  SimRun first = game.Run(std::string(kPastTitle) + "play tap Esc\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_FALSE(first.trace.empty());
  const uint64_t playBegan = first.trace.front().retrace - 1;
  const int64_t startTicks = 1572857 - TicksAtRefresh(playBegan);
  // 918 refreshes later, 15.3 s: about 279 ticks, ending near 00:00:05.3.
  SimRun run = game.Run(std::string(kPastTitle) + "play+918 tap Esc\n",
                        {"--start-ticks", std::to_string(startTicks)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(OutputRow(run.out, 3), "You played 15 seconds.");
  EXPECT_EQ(OutputRow(run.out, 4), "60 fps");
}

// ---- the keys of the frame loop --------------------------------------------

TEST(GameKeys, EscEndsAtOnceWithoutFlashOrFade) {
  GameDirectory game;
  game.WriteStandardGame();
  SimRun run = game.Run(std::string(kPastTitle) + "play press Right\nframe:10 press Esc\n",
                        {"--last-picture", "last.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_GE(run.trace.size(), 2u);
  const TraceLine& last = run.trace.back();
  EXPECT_EQ(last.frameCount, 10);  // the pass that saw Esc does not count
  EXPECT_EQ(last.retrace, run.trace[run.trace.size() - 2].retrace);  // no wait on the way out
  EXPECT_EQ(OutputRow(run.out, 2), "10 frames");
  // The cleared screen in the game palette.
  Rgb colour{};
  Rgb black = StandardColour(0);
  ASSERT_TRUE(ReadPngPixel(game.File("last.png"), 320, 240, colour));
  EXPECT_EQ(colour.r, black.r);
  EXPECT_EQ(colour.g, black.g);
  EXPECT_EQ(colour.b, black.b);
}

TEST(GameKeys, EscInTheFirstFrameReportsNoFrames) {
  GameDirectory game;
  game.WriteStandardGame();
  SimRun run = game.Run(std::string(kPastTitle) + "play press Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(OutputRow(run.out, 2), "0 frames");
  EXPECT_EQ(OutputRow(run.out, 3), "You played 0 seconds.");
  EXPECT_FALSE(OutputRow(run.out, 4).empty());
}

TEST(GameKeys, F3PutsThePlayerBackOnTheStartKeepingSpeedAndClick) {
  GameDirectory game;
  game.WriteStandardGame();
  // After 32 frames the click period is 8 (eight cells from the exit), so
  // the pass with frameCount 32 clicks.
  SimRun run = game.Run(std::string(kPastTitle) +
                        "play press Right\n"
                        "frame:32 hold 5 F3\n"
                        "frame:40 press Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<TraceLine> restarts;
  for (const TraceLine& line : run.trace) {
    if (line.frameCount == 32 && line.exactX == kStart) restarts.push_back(line);
  }
  ASSERT_FALSE(restarts.empty());
  for (const TraceLine& line : restarts) {
    EXPECT_EQ(line.level, 0);
    EXPECT_EQ(line.playerX, kStart);
    EXPECT_EQ(line.speed, 1.0000000000000002);  // F3 keeps the speed
    EXPECT_TRUE(line.speakerOn);                 // and the click goes on
  }
  const TraceLine* after = LineAfterFrames(run, 33);
  ASSERT_NE(after, nullptr);
  EXPECT_NEAR(after->exactX, kStart + 1.0, 1e-12);  // gliding on from the start at once
  EXPECT_FALSE(after->speakerOn);
}

TEST(GameKeys, F6SavesTheCellAndF9LoadsItBack) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteMap("map1.map", GameDirectory::OpenMap(2, 2, 60, 40));
  SimRun run = game.Run(std::string(kPastTitle) +
                        "play press Right\n"
                        "frame:60 tap F6\n"
                        "frame:100 tap F9\n"
                        "frame:110 press Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const TraceLine* saved = LineAfterFrames(run, 61);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(game.ReadBytes("SAVEGAME.SAV"),
            (std::vector<uint8_t>{0, static_cast<uint8_t>(saved->playerX / 32),
                                  static_cast<uint8_t>(saved->playerY / 32)}));
  EXPECT_EQ(saved->playerX / 32, 3);

  const TraceLine* loaded = LineAfterFrames(run, 101);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->playerX, 96);
  EXPECT_EQ(loaded->playerY, 64);
  EXPECT_EQ(loaded->exactX, 96.0);
  EXPECT_EQ(loaded->speed, 0.0);
  EXPECT_EQ(loaded->level, 0);
}

TEST(GameKeys, ReadOnlySavedGameStopsWithAccessDeniedAndStaysWhole) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteBytes("SAVEGAME.SAV", {1, 5, 6});
  ASSERT_EQ(chmod(game.File("SAVEGAME.SAV").c_str(), 0444), 0);
  std::vector<std::string> before = game.Names();
  SimRun run = game.Run(std::string(kPastTitle) + "play tap F6\n");
  EXPECT_EQ(run.exitCode, 5) << run.err;
  EXPECT_NE(run.err.find("Runtime error 5"), std::string::npos) << run.err;
  EXPECT_EQ(game.ReadBytes("SAVEGAME.SAV"), (std::vector<uint8_t>{1, 5, 6}));
  struct stat info {};
  ASSERT_EQ(stat(game.File("SAVEGAME.SAV").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  // Nothing half-written left beside it.
  for (const std::string& name : game.Names()) {
    bool known = std::find(before.begin(), before.end(), name) != before.end() ||
                 name.rfind("run.", 0) == 0;
    EXPECT_TRUE(known) << name;
  }
  EXPECT_EQ(OutputRow(run.out, 2), "");  // no statistics
}

// ---- start-up failures -----------------------------------------------------

struct MissingFile {
  const char* name;
  int blocksDrawn;
};

void PrintTo(const MissingFile& c, std::ostream* os) { *os << c.name; }

class MissingFileAtLoading : public ::testing::TestWithParam<MissingFile> {};

TEST_P(MissingFileAtLoading, StopsWithFileNotFoundAfterTheBlocksBeforeIt) {
  GameDirectory game;
  game.WriteStandardGame();
  game.Remove(GetParam().name);
  SimRun run = game.Run(kPastTitle, {"--last-picture", "last.png"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(OutputRow(run.out, 1), Spaces(28) + "ERROR 1: FILE NOT FOUND");
  EXPECT_EQ(OutputRow(run.out, 2),
            std::string("Cannot open ") + GetParam().name + " in the game's directory.");
  for (int block = 0; block < GetParam().blocksDrawn; ++block) {
    EXPECT_TRUE(BarBlockDrawn(game.File("last.png"), block)) << block;
  }
  EXPECT_TRUE(LoadingPictureAt(game.File("last.png"), GetParam().blocksDrawn));
}

INSTANTIATE_TEST_SUITE_P(TilesAndMaps, MissingFileAtLoading,
                         ::testing::Values(MissingFile{"tex1.bmp", 0}, MissingFile{"tex4.bmp", 3},
                                           MissingFile{"map3.map", 8}),
                         [](const auto& testCase) {
                           std::string name = testCase.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(StartUpFailures, ShortSecondMapStopsWithError100) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteBytes("map2.map", std::vector<uint8_t>(4095, 0));
  SimRun run = game.Run(kPastTitle, {"--last-picture", "last.png"});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_NE(run.err.find("Runtime error 100"), std::string::npos) << run.err;
  EXPECT_TRUE(BarBlockDrawn(game.File("last.png"), 6));  // map1.map's block
  EXPECT_TRUE(LoadingPictureAt(game.File("last.png"), 7));
}

TEST(StartUpFailures, ShortConfigurationStopsWithError100BeforeAnyGraphics) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteBytes("VESK.CFG", {0xD0, 0x07, 0x01, 0x00});
  SimRun run = game.Run(kPastTitle, {"--last-picture", "last.png"});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_NE(run.err.find("Runtime error 100"), std::string::npos) << run.err;
  EXPECT_FALSE(game.Exists("last.png"));  // no graphics mode was ever set
  EXPECT_EQ(run.out, "");
}

TEST(StartUpFailures, NoFrameBufferPrintsOneLineAndExits1) {
  GameDirectory game;
  game.WriteStandardGame();
  SimRun run = game.Run(kPastTitle, {"--fail-graphics", "no linear frame buffer"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(OutputRow(run.out, 1), "Lineal frame buffer not supprorted");
}

TEST(StartUpFailures, UnknownModeNumberIsNamedAndExits1) {
  GameDirectory game;
  game.WriteStandardGame();
  game.WriteBytes("VESK.CFG", {0xD0, 0x07, 0x01, 0x00, 0x02, 0x01});
  SimRun run = game.Run(kPastTitle);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("0x102"), std::string::npos) << run.out;
}

struct MemoryCase {
  size_t largestBlock;
  int exitCode;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.largestBlock; }

class MemoryCheck : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryCheck, NeedsABlockOf190000Bytes) {
  GameDirectory game;
  game.WriteStandardGame();
  SimRun run = game.Run(std::string(kPastTitle) + "play press Esc\n",
                        {"--largest-free-block", std::to_string(GetParam().largestBlock)});
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  if (GetParam().exitCode == 1) {
    EXPECT_EQ(OutputRow(run.out, 1), Spaces(25) + "ERROR 2: TOO SMALL OF MEMORY");
  } else {
    EXPECT_EQ(OutputRow(run.out, 1), "Echo Maze");
  }
}

INSTANTIATE_TEST_SUITE_P(Threshold, MemoryCheck,
                         ::testing::Values(MemoryCase{189999, 1}, MemoryCase{190000, 0}),
                         [](const auto& testCase) {
                           return "Largest" + std::to_string(testCase.param.largestBlock);
                         });

// ---- settings reach the play -----------------------------------------------

TEST(Settings, ModeFrequencyAndIntervalComeFromTheConfiguration) {
  GameDirectory game;
  game.WriteStandardGame();
  // 1000 Hz, interval 2, mode 0x100 (640 x 400).
  game.WriteBytes("VESK.CFG", {0xE8, 0x03, 0x02, 0x00, 0x00, 0x01});
  SimRun run = game.Run(std::string(kPastTitle) + "frame:40 press Esc\n",
                        {"--last-picture", "last.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int width = 0, height = 0;
  Rgb colour{};
  ASSERT_TRUE(ReadPngPixel(game.File("last.png"), 0, 0, colour, &width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 400);
  EXPECT_EQ(run.trace.front().beepPeriod, 16);  // 8 cells times 2
  // A click of one frame at frames 0, 16 and 32, at the timer's pitch.
  std::vector<SpeakerChange> ons;
  for (const SpeakerChange& change : run.speaker) {
    if (change.on) ons.push_back(change);
  }
  ASSERT_EQ(ons.size(), 3u);
  EXPECT_EQ(ons[0].divisor, 1193u);      // 1193046 div 1000
  EXPECT_EQ(ons[0].frequency, 1000u);    // 1000.15 Hz
  EXPECT_EQ(ons[1].retrace - ons[0].retrace, 16u);
  EXPECT_EQ(ons[2].retrace - ons[1].retrace, 16u);
  for (size_t i = 0; i + 1 < run.speaker.size(); i += 2) {
    EXPECT_EQ(run.speaker[i + 1].retrace - run.speaker[i].retrace, 1u);  // on for one frame
  }
}

// ---- the sim's own ends of a run -------------------------------------------

struct EndCase {
  const char* name;
  const char* script;
  int exitCode;
  const char* message;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, WithTheirOwnCodeAndMessage) {
  GameDirectory game;
  game.WriteStandardGame();
  SimRun run = game.Run(GetParam().script, {"--max-refreshes", "2000"});
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    ScriptAndLimit, RunEnds,
    ::testing::Values(
        // Nothing pressed on the title screen.
        EndCase{"NoKeyOnTheTitle", "", 90, "key script ended"},
        // F3 held with nothing after it.
        EndCase{"F3HeldAtTheEnd", "@112 tap Space\nplay press F3\n", 90, "key script ended"},
        // F3 held with the keyboard's repeat: time runs on to the limit.
        EndCase{"F3RepeatingForever", "@112 tap Space\nrepeat 3 30\nplay press F3\n", 91,
                "refresh limit"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
