// The display's work per frame at each of the five modes, next to the memory
// floors of this machine measured in the same run:
//   floor: memcpy of frameBytes + memset of the 32-bit picture (4 x frameBytes)
//   work:  RenderFrame + Present (the game), then the display's refresh as it
//          runs on every frame: the compare with the picture shown last, the
//          choice of lookup and the conversion of the changed rows through
//          the DAC into 32-bit pixels, which also keeps those rows as shown
// FrameWork reports work / floor as "<path>_ratio" for every path this
// processor has (avx512: the vector lookup; avx2: the AVX2 lookups, as on a
// processor without AVX-512; avx2_plain: that level with the pair table
// written 64 bits at a time, as it was before; table: the table choice, as
// on one with neither), the paths taken in turn in the same loop, for tile art and for
// art of many colours. ConvertArt times every lookup on the same frame in the
// same loop; Convert2xInto1280x960 times every 2x lookup against a naive
// per-pixel one. bench/display-ratios.sh runs this several times and prints
// medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/renderer.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "platform/common/dac.h"
#include "platform/common/frame_changes.h"
#include "platform/common/frame_convert.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The seconds one run of work takes, its writes done.
template <typename Work>
double TimeOnce(Work work) {
  const auto start = Clock::now();
  work();
  benchmark::ClobberMemory();
  return Seconds(start, Clock::now());
}

// The art the frames are made of: tiles of a few colours each, as the game's
// own pictures, or 8-bit pictures where any pixel may have any colour.
enum Art : int { kTiles = 0, kManyColours = 1 };

const char* ArtName(int art) { return art == kManyColours ? "many colours" : "tiles"; }

uint8_t* Aligned(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  auto* block = static_cast<uint8_t*>(std::aligned_alloc(64, rounded));
  std::memset(block, 1, rounded);
  return block;
}

void PutInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }

void MakeTexture(Texture& texture, int32_t side, uint8_t seed, int art) {
  std::memset(texture.header, 0, sizeof texture.header);
  PutInt32(texture.header + 18, side);
  PutInt32(texture.header + 22, side);
  std::free(texture.pixels);
  texture.pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(side) * side));
  std::mt19937 random(seed);
  for (int i = 0; i < side * side; ++i) {
    texture.pixels[i] = art == kManyColours ? static_cast<uint8_t>(random())
                                            : static_cast<uint8_t>(seed + i * 7);
  }
}

// A level of walls with a checkerboard of floor, the player in the middle.
void SetUpGame(int modeIndex, int art) {
  static int texturesMade = -1;
  if (texturesMade != art) {
    for (int slot = 0; slot < 6; ++slot) {
      MakeTexture(textures[slot], 32, static_cast<uint8_t>(slot * 40), art);
    }
    if (levelMaps[0] == nullptr) levelMaps[0] = static_cast<TileMap*>(std::malloc(sizeof(TileMap)));
    for (int i = 0; i < kMapCells; ++i) levelMaps[0]->cells[i] = ((i / 64 + i) % 3 == 0) ? 1 : 0;
    texturesMade = art;
  }
  SetVideoMode(kVideoModeTable[modeIndex].modeNumber);
  AllocateBackBuffer();
  gameState = {};
  gameState.playerX = gameState.playerY = 1000;
  gameState.anchorX = static_cast<int16_t>(screen.width / 2 - 16);
  gameState.anchorY = static_cast<int16_t>(screen.height / 2 - 16);
}

// A frame of tiles, as the game draws them: 32 x 32 blocks of a few pictures;
// or a picture of many colours.
void FillFrame(uint8_t* frame, int width, int height, int art) {
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int picture = ((x / 32) * 7 + (y / 32) * 3) % 3;
      frame[static_cast<size_t>(y) * width + x] =
          art == kManyColours
              ? static_cast<uint8_t>(random())
              : static_cast<uint8_t>(picture * 60 + ((x % 32) * 5 + (y % 32) * 11) % 60);
    }
  }
}

struct Convert {
  ColourTable* table;
  uint8_t* output;
  ScaleLayout layout;
  explicit Convert(int width, int height, int scale = 1) {
    Dac dac;
    DacReset(dac);
    for (int i = 0; i < 256; ++i) {
      dac.entries[i][0] = static_cast<uint8_t>(i & 63);
      dac.entries[i][1] = static_cast<uint8_t>((i * 3) & 63);
      dac.entries[i][2] = static_cast<uint8_t>((i * 5) & 63);
    }
    table = reinterpret_cast<ColourTable*>(Aligned(sizeof(ColourTable)));
    BuildColourTable(dac, kXrgb8888, table->single);
    BuildLookupTables(*table);
    layout = {0, 0, width * scale, height * scale, scale};
    output = Aligned(static_cast<size_t>(width) * height * 4 * scale * scale);
  }
  ~Convert() {
    std::free(output);
    std::free(table);
  }
  void Run(const uint8_t* frame, int width, int height, int first, int last, Lookup lookup,
           uint8_t* keep) {
    ConvertRows(frame, width, height, first, last, *table, lookup, layout, nullptr, output,
                static_cast<size_t>(layout.width) * 4, keep);
  }
  // The display's refresh: the changed rows found, the lookup chosen for them,
  // converted and kept as shown.
  template <typename Choose>
  void Refresh(Choose choose, const uint8_t* frame, uint8_t* shown, int width, int height) {
    int first, last;
    if (!FindChangedRows(frame, shown, width, height, first, last)) return;
    Run(frame, width, height, first, last, choose(frame, width, first, last), shown);
  }
};

// The AVX2 level as it chose before the pair table was read into vectors:
// the plain table's vectors, or the pair table written 64 bits at a time.
Lookup ChooseAvx2PlainOnly(const uint8_t* frame, int width, int first, int last) {
  const Lookup lookup = ChooseLookup(VectorLevel::kAvx2, frame, width, first, last);
  return lookup == Lookup::kAvx2Pairs ? Lookup::kPairs : lookup;
}

// The paths a display may take on this processor, widest first, and the
// names their figures go by; "avx2_plain" is the AVX2 level's earlier
// choice, kept for comparison.
struct Path {
  VectorLevel level;
  const char* name;
  bool plainAvx2;
  Lookup Choose(const uint8_t* frame, int width, int first, int last) const {
    return plainAvx2 ? ChooseAvx2PlainOnly(frame, width, first, last)
                     : ChooseLookup(level, frame, width, first, last);
  }
};
constexpr Path kPaths[] = {{VectorLevel::kAvx512, "avx512", false},
                           {VectorLevel::kAvx2, "avx2", false},
                           {VectorLevel::kAvx2, "avx2_plain", true},
                           {VectorLevel::kNone, "table", false}};

bool PathAvailable(const Path& path) { return path.level <= ProcessorVectorLevel(); }

void SetModeLabel(benchmark::State& state, int modeIndex, int art = kTiles) {
  const VideoMode& mode = kVideoModeTable[modeIndex];
  state.SetLabel(std::to_string(mode.width) + "x" + std::to_string(mode.height) + " " +
                 ArtName(art));
}

int64_t FrameBytes(int modeIndex) {
  return int64_t{kVideoModeTable[modeIndex].width} * kVideoModeTable[modeIndex].height;
}

void MemcpyFrame(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  const size_t bytes = static_cast<size_t>(FrameBytes(modeIndex));
  uint8_t* a = Aligned(bytes);
  uint8_t* b = Aligned(bytes);
  for (auto _ : state) {
    std::memcpy(b, a, bytes);
    benchmark::DoNotOptimize(b);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  SetModeLabel(state, modeIndex);
  std::free(a);
  std::free(b);
}

// The floor of writing a 32-bit picture of that many bytes.
void MemsetLoop(benchmark::State& state, size_t bytes) {
  uint8_t* a = Aligned(bytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(a, ++value & 255, bytes);
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  std::free(a);
}

void MemsetOutput(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  MemsetLoop(state, static_cast<size_t>(FrameBytes(modeIndex)) * 4);
  SetModeLabel(state, modeIndex);
}

void RenderAndPresent(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  SetUpGame(modeIndex, kTiles);
  int step = 0;
  for (auto _ : state) {
    gameState.playerX = static_cast<int16_t>(1000 + (++step & 31));
    RenderFrame();
    benchmark::ClobberMemory();
  }
  SetModeLabel(state, modeIndex);
}

// Every lookup converts the same whole frame, one after the other in the same
// loop; "chosen" is the display's choice (where the processor has the vector
// lookup, that one) and "table_choice" the choice between the two tables
// alone (processors with neither vector lookup), both with the cost of
// choosing. Ratios are against the plain 256-entry table.
void ConvertArt(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  const int art = static_cast<int>(state.range(1));
  const int width = kVideoModeTable[modeIndex].width;
  const int height = kVideoModeTable[modeIndex].height;
  uint8_t* frame = Aligned(static_cast<size_t>(width) * height);
  FillFrame(frame, width, height, art);
  Convert convert(width, height);
  const bool vector = LookupAvailable(Lookup::kVector);
  const bool avx2 = LookupAvailable(Lookup::kAvx2);
  double plain = 0, pairs = 0, vectorSeconds = 0, avx2Seconds = 0, avx2PairsSeconds = 0;
  double chosen = 0, tableChoice = 0;
  const int last = height - 1;
  for (auto _ : state) {
    plain +=
        TimeOnce([&] { convert.Run(frame, width, height, 0, last, Lookup::kSingle, nullptr); });
    pairs += TimeOnce([&] { convert.Run(frame, width, height, 0, last, Lookup::kPairs, nullptr); });
    if (vector) {
      vectorSeconds +=
          TimeOnce([&] { convert.Run(frame, width, height, 0, last, Lookup::kVector, nullptr); });
    }
    if (avx2) {
      avx2Seconds +=
          TimeOnce([&] { convert.Run(frame, width, height, 0, last, Lookup::kAvx2, nullptr); });
      avx2PairsSeconds += TimeOnce(
          [&] { convert.Run(frame, width, height, 0, last, Lookup::kAvx2Pairs, nullptr); });
    }
    const double chosenNow = TimeOnce([&] {
      convert.Run(frame, width, height, 0, last, ChooseLookup(frame, width, 0, last), nullptr);
    });
    chosen += chosenNow;
    tableChoice += TimeOnce([&] {
      const Lookup lookup = ChooseTableLookup(frame, width, 0, last, SecondLevelCacheBytes());
      convert.Run(frame, width, height, 0, last, lookup, nullptr);
    });
    state.SetIterationTime(chosenNow);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_us"] = plain / n * 1e6;
  state.counters["pairs_us"] = pairs / n * 1e6;
  if (vector) state.counters["vector_us"] = vectorSeconds / n * 1e6;
  if (avx2) state.counters["avx2_us"] = avx2Seconds / n * 1e6;
  if (avx2) state.counters["avx2_pairs_us"] = avx2PairsSeconds / n * 1e6;
  state.counters["chosen_us"] = chosen / n * 1e6;
  state.counters["table_choice_us"] = tableChoice / n * 1e6;
  state.counters["pairs_ratio"] = pairs / plain;
  if (vector) state.counters["vector_ratio"] = vectorSeconds / plain;
  if (avx2) state.counters["avx2_ratio"] = avx2Seconds / plain;
  if (avx2) state.counters["avx2_pairs_ratio"] = avx2PairsSeconds / plain;
  state.counters["chosen_ratio"] = chosen / plain;
  state.counters["table_choice_ratio"] = tableChoice / plain;
  SetModeLabel(state, modeIndex, art);
  std::free(frame);
}

// The reference for 2x: every pixel looked up on its own and written four
// times, two on each of the two lines.
void Naive2x(const uint8_t* frame, const uint32_t* single, uint8_t* output) {
  for (int y = 0; y < 480; ++y) {
    const uint8_t* source = frame + y * 640;
    auto* top = reinterpret_cast<uint32_t*>(output) + size_t{2} * y * 1280;
    uint32_t* below = top + 1280;
    for (int x = 0; x < 640; ++x) {
      const uint32_t pixel = single[source[x]];
      top[2 * x] = top[2 * x + 1] = pixel;
      below[2 * x] = below[2 * x + 1] = pixel;
    }
  }
}

// The window case: 640 x 480 shown twice as large, by the naive per-pixel
// lookup, by the display's path at every level this processor has (the
// table path is the plain doubled table, the one the table choice takes at
// 2x), all in the same loop. Ratios are against the naive lookup.
void Convert2xInto1280x960(benchmark::State& state) {
  const int art = static_cast<int>(state.range(0));
  uint8_t* frame = Aligned(640 * 480);
  FillFrame(frame, 640, 480, art);
  Convert convert(640, 480, 2);
  double naive = 0;
  double seconds[std::size(kPaths)] = {};
  for (auto _ : state) {
    naive += TimeOnce([&] { Naive2x(frame, convert.table->single, convert.output); });
    for (size_t p = 0; p < std::size(kPaths); ++p) {
      if (!PathAvailable(kPaths[p])) continue;
      const double now = TimeOnce([&] {
        convert.Run(frame, 640, 480, 0, 479, kPaths[p].Choose(frame, 640, 0, 479), nullptr);
      });
      seconds[p] += now;
      if (kPaths[p].level == UsableVectorLevel() && !kPaths[p].plainAvx2) {
        state.SetIterationTime(now);
      }
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["naive_us"] = naive / n * 1e6;
  for (size_t p = 0; p < std::size(kPaths); ++p) {
    if (!PathAvailable(kPaths[p])) continue;
    const std::string name = kPaths[p].name;
    state.counters[name + "_us"] = seconds[p] / n * 1e6;
    state.counters[name + "_ratio"] = seconds[p] / naive;
  }
  state.SetLabel(std::string("640x480 in 1280x960 ") + ArtName(art));
  std::free(frame);
}

void Memset1280x960(benchmark::State& state) { MemsetLoop(state, size_t{1280} * 960 * 4); }

// Work and floors timed in the same loop, one after the other, so both see
// the same caches and clock; the ratios are the figures to watch (goal:
// <= 2.0 on the vector path, <= 2.5 on the others). Every path keeps its own
// picture as shown and takes its turn after the floors, in an order that
// turns round every frame. The player moves a pixel every frame, so every
// frame scrolls.
void FrameWork(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  const int art = static_cast<int>(state.range(1));
  SetUpGame(modeIndex, art);
  const int width = screen.width;
  const int height = screen.height;
  const size_t bytes = static_cast<size_t>(screen.frameBytes);
  uint8_t* copyTarget = Aligned(bytes);
  uint8_t* fillTarget = Aligned(bytes * 4);
  uint8_t* shown[std::size(kPaths)];
  for (uint8_t*& picture : shown) picture = Aligned(bytes);
  Convert convert(width, height);
  double floorSeconds = 0.0;
  double seconds[std::size(kPaths)] = {};
  int step = 0;
  size_t turn = 0;
  for (auto _ : state) {
    floorSeconds += TimeOnce([&] {
      std::memcpy(copyTarget, backBuffer, bytes);
      std::memset(fillTarget, step & 255, bytes * 4);
    });
    turn = (turn + 1) % std::size(kPaths);
    for (size_t k = 0; k < std::size(kPaths); ++k) {
      const size_t p = (turn + k) % std::size(kPaths);
      if (!PathAvailable(kPaths[p])) continue;
      const double now = TimeOnce([&] {
        gameState.playerX = static_cast<int16_t>(1000 + (++step & 31));
        RenderFrame();
        convert.Refresh(
            [&](const uint8_t* f, int w, int a, int b) { return kPaths[p].Choose(f, w, a, b); },
            screen.frameBuffer, shown[p], width, height);
      });
      seconds[p] += now;
      if (kPaths[p].level == UsableVectorLevel() && !kPaths[p].plainAvx2) {
        state.SetIterationTime(now);
      }
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  for (size_t p = 0; p < std::size(kPaths); ++p) {
    if (!PathAvailable(kPaths[p])) continue;
    const std::string name = kPaths[p].name;
    state.counters[name + "_us"] = seconds[p] / n * 1e6;
    state.counters[name + "_ratio"] = seconds[p] / floorSeconds;
  }
  SetModeLabel(state, modeIndex, art);
  std::free(copyTarget);
  std::free(fillTarget);
  for (uint8_t* picture : shown) std::free(picture);
}

}  // namespace

BENCHMARK(MemcpyFrame)->DenseRange(0, 4);
BENCHMARK(MemsetOutput)->DenseRange(0, 4);
BENCHMARK(RenderAndPresent)->DenseRange(0, 4);
BENCHMARK(ConvertArt)->ArgsProduct({{0, 1, 2, 3, 4}, {kTiles, kManyColours}})->UseManualTime();
BENCHMARK(FrameWork)->ArgsProduct({{0, 1, 2, 3, 4}, {kTiles, kManyColours}})->UseManualTime();
BENCHMARK(Convert2xInto1280x960)->Arg(kTiles)->Arg(kManyColours)->UseManualTime();
BENCHMARK(Memset1280x960);

BENCHMARK_MAIN();
