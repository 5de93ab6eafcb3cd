// The display's work per frame at each of the five modes, next to the memory
// floors of this machine measured in the same run:
//   floor: memcpy of frameBytes + memset of the 32-bit picture (4 x frameBytes)
//   work:  RenderFrame + Present (the game) + the refresh's conversion of the
//          frame buffer through the DAC into 32-bit pixels (the machine)
// FrameWork reports work / floor as "ratio".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/renderer.h"
#include "game/display/screen.h"
#include "game/play/game_state.h"
#include "platform/common/dac.h"
#include "platform/sdl/frame_convert.h"

namespace {

uint8_t* Aligned(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  auto* block = static_cast<uint8_t*>(std::aligned_alloc(64, rounded));
  std::memset(block, 1, rounded);
  return block;
}

void PutInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }

void MakeTexture(Texture& texture, int32_t side, uint8_t seed) {
  std::memset(texture.header, 0, sizeof texture.header);
  PutInt32(texture.header + 18, side);
  PutInt32(texture.header + 22, side);
  texture.pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(side) * side));
  for (int i = 0; i < side * side; ++i) texture.pixels[i] = static_cast<uint8_t>(seed + i * 7);
}

// A level of walls with a checkerboard of floor, the player in the middle.
void SetUpGame(int modeIndex) {
  static bool texturesMade = false;
  if (!texturesMade) {
    for (int slot = 0; slot < 6; ++slot) MakeTexture(textures[slot], 32, static_cast<uint8_t>(slot * 40));
    levelMaps[0] = static_cast<TileMap*>(std::malloc(sizeof(TileMap)));
    for (int i = 0; i < kMapCells; ++i) levelMaps[0]->cells[i] = ((i / 64 + i) % 3 == 0) ? 1 : 0;
    texturesMade = true;
  }
  SetVideoMode(kVideoModeTable[modeIndex].modeNumber);
  AllocateBackBuffer();
  gameState = {};
  gameState.playerX = gameState.playerY = 1000;
  gameState.anchorX = static_cast<int16_t>(screen.width / 2 - 16);
  gameState.anchorY = static_cast<int16_t>(screen.height / 2 - 16);
}

// A frame of tiles, as the game draws them: 32 x 32 blocks of a few pictures.
void FillWithTiles(uint8_t* frame, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int picture = ((x / 32) * 7 + (y / 32) * 3) % 3;
      frame[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(picture * 60 + ((x % 32) * 5 + (y % 32) * 11) % 60);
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
    BuildPairTables(*table);
    layout = {0, 0, width * scale, height * scale, scale};
    output = Aligned(static_cast<size_t>(width) * height * 4 * scale * scale);
  }
  void Run(const uint8_t* frame, int width, int height) {
    ConvertRows(frame, width, height, 0, height - 1, *table, layout, nullptr, output,
                static_cast<size_t>(layout.width) * 4);
  }
};

void SetModeLabel(benchmark::State& state, int modeIndex) {
  const VideoMode& mode = kVideoModeTable[modeIndex];
  state.SetLabel(std::to_string(mode.width) + "x" + std::to_string(mode.height));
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
  SetUpGame(modeIndex);
  int step = 0;
  for (auto _ : state) {
    gameState.playerX = static_cast<int16_t>(1000 + (++step & 31));
    RenderFrame();
    benchmark::ClobberMemory();
  }
  SetModeLabel(state, modeIndex);
}

void ConvertFrame(benchmark::State& state) {
  const int modeIndex = static_cast<int>(state.range(0));
  const int width = kVideoModeTable[modeIndex].width;
  const int height = kVideoModeTable[modeIndex].height;
  uint8_t* frame = Aligned(static_cast<size_t>(width) * height);
  FillWithTiles(frame, width, height);
  Convert convert(width, height);
  for (auto _ : state) {
    convert.Run(frame, width, height);
    benchmark::DoNotOptimize(convert.output);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{width} * height * 4);
  SetModeLabel(state, modeIndex);
  std::free(frame);
  std::free(convert.output);
  std::free(convert.table);
}

// The window case: 640 x 480 shown twice as large.
void Convert2xInto1280x960(benchmark::State& state) {
  uint8_t* frame = Aligned(640 * 480);
  FillWithTiles(frame, 640, 480);
  Convert convert(640, 480, 2);
  for (auto _ : state) {
    convert.Run(frame, 640, 480);
    benchmark::DoNotOptimize(convert.output);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{1280} * 960 * 4);
  std::free(frame);
  std::free(convert.output);
  std::free(convert.table);
}

void Memset1280x960(benchmark::State& state) { MemsetLoop(state, size_t{1280} * 960 * 4); }

// Work and floors timed in the same loop, one after the other, so both see
// the same caches and clock; the ratio is the figure to watch (goal: <= 2.5).
void FrameWork(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int modeIndex = static_cast<int>(state.range(0));
  SetUpGame(modeIndex);
  const int width = screen.width;
  const int height = screen.height;
  const size_t bytes = static_cast<size_t>(screen.frameBytes);
  uint8_t* copyTarget = Aligned(bytes);
  uint8_t* fillTarget = Aligned(bytes * 4);
  Convert convert(width, height);
  double workSeconds = 0.0, floorSeconds = 0.0;
  int step = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(copyTarget, backBuffer, bytes);
    std::memset(fillTarget, step & 255, bytes * 4);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    gameState.playerX = static_cast<int16_t>(1000 + (++step & 31));
    RenderFrame();
    convert.Run(screen.frameBuffer, width, height);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    floorSeconds += std::chrono::duration<double>(t1 - t0).count();
    workSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["work_us"] = workSeconds / n * 1e6;
  state.counters["floor_us"] = floorSeconds / n * 1e6;
  state.counters["ratio"] = workSeconds / floorSeconds;
  SetModeLabel(state, modeIndex);
  std::free(copyTarget);
  std::free(fillTarget);
  std::free(convert.output);
  std::free(convert.table);
}

}  // namespace

BENCHMARK(MemcpyFrame)->DenseRange(0, 4);
BENCHMARK(MemsetOutput)->DenseRange(0, 4);
BENCHMARK(RenderAndPresent)->DenseRange(0, 4);
BENCHMARK(ConvertFrame)->DenseRange(0, 4);
BENCHMARK(FrameWork)->DenseRange(0, 4)->UseManualTime();
BENCHMARK(Convert2xInto1280x960);
BENCHMARK(Memset1280x960);

BENCHMARK_MAIN();
