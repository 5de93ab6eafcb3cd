#include "platform/common/frame_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "machine/dac_colour.h"
#include "platform/common/dac.h"

namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Tables {
  std::unique_ptr<ColourTable> table = std::make_unique<ColourTable>();
  explicit Tables(uint32_t seed) {
    Dac dac;
    DacReset(dac);
    std::mt19937 random(seed);
    for (auto& entry : dac.entries) {
      for (auto& component : entry) component = static_cast<uint8_t>(random() & 63);
    }
    BuildColourTable(dac, kXrgb8888, table->single);
    BuildLookupTables(*table);
  }
};

std::vector<uint8_t> RandomFrame(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height);
  for (auto& pixel : frame) pixel = static_cast<uint8_t>(random());
  return frame;
}

// What output pixel (x, y) should show: nearest neighbour from the layout.
uint32_t Expected(const std::vector<uint8_t>& frame, int width, int height,
                  const ScaleLayout& layout, const ColourTable& table, int x, int y) {
  int sx = static_cast<int>(int64_t{x - layout.x} * width / layout.width);
  int sy = static_cast<int>(int64_t{y - layout.y} * height / layout.height);
  return table.single[frame[static_cast<size_t>(sy) * width + sx]];
}

struct ConvertCase {
  int width, height;       // the frame
  int outWidth, outHeight; // the window
  int firstRow, lastRow;   // the band converted
};

// Every lookup; one the processor lacks runs as the plain table (ConvertRows
// falls back), so its cases then check that fallback.
constexpr Lookup kLookups[] = {Lookup::kSingle, Lookup::kPairs, Lookup::kVector, Lookup::kAvx2,
                               Lookup::kAvx2Pairs};

TEST(FrameConvert, EveryOutputPixelShowsItsNearestSourcePixelAndNothingElseIsTouched) {
  const ConvertCase cases[] = {
      {640, 480, 640, 480, 0, 479},     // 1x
      {640, 480, 1280, 960, 0, 479},    // 2x
      {640, 400, 1300, 1000, 0, 399},   // 2x, letterboxed
      {64, 40, 200, 130, 0, 39},        // 3x, letterboxed
      {100, 60, 500, 300, 0, 59},       // 5x
      {1280, 1024, 1000, 800, 0, 1023}, // scaled down
      {1280, 1024, 1000, 700, 0, 1023}, // scaled down, bars left and right
      {37, 19, 36, 200, 0, 18},         // odd sizes, scaled down
      {640, 480, 1280, 960, 100, 131},  // a band of rows only
      {13, 11, 13, 11, 5, 5},           // one row, a width that is not a multiple of 8
      {1280, 1024, 1000, 800, 300, 310},
      {200, 7, 200, 7, 0, 6},           // 1x, 64-pixel blocks and a tail
      {130, 5, 260, 10, 1, 3},          // 2x, 64-pixel blocks and a tail
      {63, 3, 126, 6, 0, 2},            // 2x, narrower than one block
      {7, 5, 7, 5, 0, 4},               // 1x, narrower than eight pixels
      {3, 4, 6, 8, 0, 3},               // 2x, narrower than four pixels
  };
  for (const ConvertCase& c : cases) {
    for (const Lookup lookup : kLookups) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.outWidth << "x"
                                      << c.outHeight << " rows " << c.firstRow << "-" << c.lastRow
                                      << " lookup " << static_cast<int>(lookup));
      Tables tables(static_cast<uint32_t>(c.width * 31 + c.outWidth));
      auto frame = RandomFrame(c.width, c.height, static_cast<uint32_t>(c.height));
      ScaleLayout layout = ComputeScaleLayout(c.width, c.height, c.outWidth, c.outHeight);
      ASSERT_GE(layout.x, 0);
      ASSERT_GE(layout.y, 0);
      ASSERT_LE(layout.x + layout.width, c.outWidth);
      ASSERT_LE(layout.y + layout.height, c.outHeight);
      std::vector<int> columnMap(static_cast<size_t>(layout.width));
      BuildColumnMap(layout, c.width, columnMap.data());
      // A pitch wider than the picture, as window surfaces may have.
      const int pitchPixels = c.outWidth + 3;
      std::vector<uint32_t> output(static_cast<size_t>(pitchPixels) * c.outHeight, kUntouched);
      // The picture as shown gets exactly the band's source rows.
      std::vector<uint8_t> keep(frame.size(), 0xA5);
      ConvertRows(frame.data(), c.width, c.height, c.firstRow, c.lastRow, *tables.table, lookup,
                  layout, columnMap.data(), reinterpret_cast<uint8_t*>(output.data()),
                  static_cast<size_t>(pitchPixels) * 4, keep.data());
      for (size_t i = 0; i < frame.size(); ++i) {
        const int row = static_cast<int>(i / static_cast<size_t>(c.width));
        const bool inBand = row >= c.firstRow && row <= c.lastRow;
        if (keep[i] != (inBand ? frame[i] : 0xA5)) {
          ADD_FAILURE() << "kept byte " << i;
          break;
        }
      }
      int top, bottom;
      OutputRowsOf(layout, c.height, c.firstRow, c.lastRow, top, bottom);
      int wrong = 0;
      for (int y = 0; y < c.outHeight; ++y) {
        for (int x = 0; x < pitchPixels; ++x) {
          const uint32_t got = output[static_cast<size_t>(y) * pitchPixels + x];
          const bool inPicture = x >= layout.x && x < layout.x + layout.width &&
                                 y >= layout.y + top && y <= layout.y + bottom;
          const uint32_t want =
              inPicture ? Expected(frame, c.width, c.height, layout, *tables.table, x, y)
                        : kUntouched;
          if (got != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
      EXPECT_EQ(wrong, 0);
      // The band is every output row that shows one of those source rows.
      auto sourceRow = [&](int y) {
        return static_cast<int>(int64_t{y} * c.height / layout.height);
      };
      EXPECT_GE(sourceRow(top), c.firstRow);
      EXPECT_LE(sourceRow(bottom), c.lastRow);
      if (top > 0) {
        EXPECT_LT(sourceRow(top - 1), c.firstRow);
      }
      if (bottom < layout.height - 1) {
        EXPECT_GT(sourceRow(bottom + 1), c.lastRow);
      }
    }
  }
}

// Every lookup shows every colour of every layout: one frame of all 256
// indices in a byte order of every kind, against the plain table.
TEST(FrameConvert, EveryLookupGivesThePlainTablesPixelsInAnyPixelLayout) {
  const PixelLayout layouts[] = {kXrgb8888, kArgb8888, {0, 8, 16, 0}, {24, 16, 8, 0xFFu}};
  std::vector<uint8_t> frame(256 * 3);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 37 + i / 256);
  for (const PixelLayout& pixelLayout : layouts) {
    std::unique_ptr<ColourTable> table = std::make_unique<ColourTable>();
    Dac dac;
    DacReset(dac);
    std::mt19937 random(static_cast<uint32_t>(pixelLayout.redShift));
    for (auto& entry : dac.entries) {
      for (auto& component : entry) component = static_cast<uint8_t>(random() & 63);
    }
    BuildColourTable(dac, pixelLayout, table->single);
    BuildLookupTables(*table);
    for (const Lookup lookup : kLookups) {
      std::vector<uint32_t> output(frame.size());
      ConvertRows(frame.data(), 256, 3, 0, 2, *table, lookup, {0, 0, 256, 3, 1}, nullptr,
                  reinterpret_cast<uint8_t*>(output.data()), 256 * 4, nullptr);
      for (size_t i = 0; i < frame.size(); ++i) {
        ASSERT_EQ(output[i], table->single[frame[i]])
            << "pixel " << i << " lookup " << static_cast<int>(lookup) << " red at "
            << pixelLayout.redShift;
      }
    }
  }
}

// At 1x with rows that follow each other in the output, the wide lookups
// convert the band as one long line: every width, the last pixels of the band
// after the last whole block included, gives the plain table's pixels, keeps
// exactly the band and touches no row outside it.
TEST(FrameConvert, TheBandAsOneLongLineGivesThePlainTablesPixels) {
  struct BandCase {
    int width, height, firstRow, lastRow;
  };
  const BandCase cases[] = {
      {13, 9, 2, 6},     // lines that are no multiple of eight
      {7, 5, 0, 4},      // narrower than eight pixels
      {64, 4, 1, 1},     // one whole block
      {200, 6, 1, 4},    // blocks of 64 and a tail
      {640, 30, 3, 28},  // a mode's width
      {1, 9, 0, 8},      // one column
  };
  for (const BandCase& c : cases) {
    Tables tables(static_cast<uint32_t>(c.width));
    auto frame = RandomFrame(c.width, c.height, static_cast<uint32_t>(c.width * 7 + c.height));
    for (const Lookup lookup : kLookups) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rows " << c.firstRow << "-"
                                      << c.lastRow << " lookup " << static_cast<int>(lookup));
      std::vector<uint32_t> output(frame.size(), kUntouched);
      std::vector<uint8_t> keep(frame.size(), 0xA5);
      ConvertRows(frame.data(), c.width, c.height, c.firstRow, c.lastRow, *tables.table, lookup,
                  {0, 0, c.width, c.height, 1}, nullptr, reinterpret_cast<uint8_t*>(output.data()),
                  static_cast<size_t>(c.width) * 4, keep.data());
      int wrong = 0;
      for (size_t i = 0; i < frame.size(); ++i) {
        const int row = static_cast<int>(i / static_cast<size_t>(c.width));
        const bool inBand = row >= c.firstRow && row <= c.lastRow;
        const uint32_t want = inBand ? tables.table->single[frame[i]] : kUntouched;
        if ((output[i] != want || keep[i] != (inBand ? frame[i] : 0xA5)) && ++wrong <= 3) {
          ADD_FAILURE() << "pixel " << i;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// Tiles of a few colours keep the pair table; a picture of many colours (any
// 8-bit picture may have them) takes the plain one where the part of the pair
// table it uses would not stay in the second-level cache.
TEST(FrameConvert, TheTableLookupFollowsTheVarietyOfTheFramesPairs) {
  const int width = 640, height = 480;
  std::vector<uint8_t> tiles(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      tiles[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(((x / 32 + y / 32) % 3) * 60 + (x * 5 + y * 11) % 60);
    }
  }
  auto noise = RandomFrame(width, height, 5);
  constexpr size_t kSmall = 256 * 1024, kLarge = 4 * 1024 * 1024;
  struct ChoiceCase {
    const std::vector<uint8_t>* frame;
    int firstRow, lastRow;
    size_t cacheBytes;
    Lookup expected;
  };
  std::vector<uint8_t> mixed = tiles;  // noise in the bottom 100 rows only
  std::copy(noise.begin(), noise.begin() + width * 100, mixed.begin() + width * 380);
  const ChoiceCase cases[] = {
      {&tiles, 0, height - 1, kSmall, Lookup::kPairs},
      {&noise, 0, height - 1, kSmall, Lookup::kSingle},
      {&noise, 0, height - 1, kLarge, Lookup::kPairs},
      {&mixed, 0, 379, kSmall, Lookup::kPairs},
      {&mixed, 380, 479, kSmall, Lookup::kSingle},
      {&noise, 7, 7, kSmall, Lookup::kSingle},  // one row is sample enough
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(ChooseTableLookup(c.frame->data(), width, c.firstRow, c.lastRow, c.cacheBytes),
              c.expected)
        << (c.frame == &noise ? "noise" : c.frame == &tiles ? "tiles" : "mixed") << " rows "
        << c.firstRow << "-" << c.lastRow << " cache " << c.cacheBytes;
  }
}

// Each vector level takes its own lookup, never one beyond the processor:
// the tiles keep the pair table below AVX-512, read into vectors with AVX2.
TEST(FrameConvert, TheLookupFollowsTheVectorLevelAndNeverPassesTheProcessor) {
  const int width = 640, height = 48;
  std::vector<uint8_t> tiles(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(i % 7);
  struct LevelCase {
    VectorLevel level;
    Lookup onTiles;
  };
  const LevelCase cases[] = {
      {VectorLevel::kAvx512, Lookup::kVector},
      {VectorLevel::kAvx2, Lookup::kAvx2Pairs},
      {VectorLevel::kNone, Lookup::kPairs},
  };
  const VectorLevel processor = ProcessorVectorLevel();
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level));
    const Lookup lookup = ChooseLookup(c.level, tiles.data(), width, 0, height - 1);
    EXPECT_TRUE(LookupAvailable(lookup));
    if (c.level <= processor) {
      EXPECT_EQ(lookup, c.onTiles);
    }
  }
  // The table choice's plain table is read with AVX2 where the level has it.
  auto noise = RandomFrame(width, height, 9);
  const Lookup table =
      ChooseTableLookup(noise.data(), width, 0, height - 1, SecondLevelCacheBytes());
  if (table == Lookup::kSingle && processor >= VectorLevel::kAvx2) {
    EXPECT_EQ(ChooseLookup(VectorLevel::kAvx2, noise.data(), width, 0, height - 1),
              Lookup::kAvx2);
  }
  EXPECT_EQ(ChooseLookup(VectorLevel::kNone, noise.data(), width, 0, height - 1), table);
  EXPECT_EQ(LookupAvailable(Lookup::kVector), processor == VectorLevel::kAvx512);
  EXPECT_EQ(LookupAvailable(Lookup::kAvx2), processor >= VectorLevel::kAvx2);
  EXPECT_LE(UsableVectorLevel(), processor);
}

// The switch's values lower the processor's level and never raise it;
// anything else is refused and leaves it.
TEST(FrameConvert, TheVectorSwitchLowersTheLevelAndRefusesOtherValues) {
  using L = VectorLevel;
  struct SwitchCase {
    const char* value;
    L processor;
    bool understood;
    L expected;
  };
  const SwitchCase cases[] = {
      {nullptr, L::kAvx512, true, L::kAvx512}, {"", L::kAvx2, true, L::kAvx2},
      {"avx512", L::kAvx512, true, L::kAvx512}, {"avx2", L::kAvx512, true, L::kAvx2},
      {"none", L::kAvx512, true, L::kNone},     {"none", L::kAvx2, true, L::kNone},
      {"avx2", L::kNone, true, L::kNone},       {"avx512", L::kAvx2, true, L::kAvx2},
      {"AVX2", L::kAvx512, false, L::kAvx512},  {"1", L::kAvx512, false, L::kAvx512},
      {"avx2 ", L::kAvx2, false, L::kAvx2},
  };
  for (const SwitchCase& c : cases) {
    L level = L::kNone;
    EXPECT_EQ(VectorLevelFromSwitch(c.value, c.processor, level), c.understood)
        << (c.value == nullptr ? "(unset)" : c.value);
    EXPECT_EQ(level, c.expected) << (c.value == nullptr ? "(unset)" : c.value) << " on level "
                                 << static_cast<int>(c.processor);
  }
}

TEST(FrameConvert, TheLayoutIsTheLargestWholeScaleCentredOrTheLargestPictureOfTheSameAspect) {
  struct LayoutCase {
    int width, height, outWidth, outHeight;
    ScaleLayout expected;
  };
  const LayoutCase cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480, 1}},
      {640, 480, 1280, 960, {0, 0, 1280, 960, 2}},
      {640, 480, 1300, 1000, {10, 20, 1280, 960, 2}},
      {640, 480, 1919, 1200, {319, 120, 1280, 960, 2}},
      {640, 480, 1920, 1440, {0, 0, 1920, 1440, 3}},
      {640, 400, 1920, 1080, {320, 140, 1280, 800, 2}},
      {1280, 1024, 1280, 1024, {0, 0, 1280, 1024, 1}},
      {1280, 1024, 1000, 800, {0, 0, 1000, 800, 0}},
      {1280, 1024, 1000, 700, {62, 0, 875, 700, 0}},
      {1280, 1024, 640, 1024, {0, 256, 640, 512, 0}},
  };
  for (const LayoutCase& c : cases) {
    ScaleLayout got = ComputeScaleLayout(c.width, c.height, c.outWidth, c.outHeight);
    EXPECT_EQ(got.x, c.expected.x) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(got.y, c.expected.y) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(got.width, c.expected.width) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(got.height, c.expected.height) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(got.scale, c.expected.scale) << c.outWidth << "x" << c.outHeight;
  }
}

TEST(FrameConvert, ColoursFollowTheOneSixToEightBitRuleInThePixelLayout) {
  Dac dac;
  DacReset(dac);
  dac.entries[1][0] = 63;
  dac.entries[2][1] = 63;
  dac.entries[3][2] = 63;
  dac.entries[4][0] = 1;
  dac.entries[4][1] = 32;
  dac.entries[4][2] = 62;
  uint32_t xrgb[256], argb[256], bgr[256];
  BuildColourTable(dac, kXrgb8888, xrgb);
  BuildColourTable(dac, kArgb8888, argb);
  BuildColourTable(dac, PixelLayout{0, 8, 16, 0}, bgr);
  EXPECT_EQ(xrgb[0], 0x000000u);
  EXPECT_EQ(xrgb[1], 0xFF0000u);
  EXPECT_EQ(xrgb[2], 0x00FF00u);
  EXPECT_EQ(xrgb[3], 0x0000FFu);
  EXPECT_EQ(xrgb[4], DacEntryToRgb(1, 32, 62));
  EXPECT_EQ(argb[1], 0xFFFF0000u);
  EXPECT_EQ(bgr[1], 0x0000FFu);
  EXPECT_EQ(bgr[3], 0xFF0000u);
}

TEST(FrameConvert, PairTableHoldsBothPixelsInMemoryOrder) {
  Tables tables(7);
  const ColourTable& t = *tables.table;
  for (int pair : {0x0000, 0x0102, 0xFF00, 0x00FF, 0xABCD}) {
    uint64_t both = t.pairs[pair];
    EXPECT_EQ(static_cast<uint32_t>(both), t.single[pair & 0xFF]);
    EXPECT_EQ(static_cast<uint32_t>(both >> 32), t.single[pair >> 8]);
  }
  EXPECT_EQ(t.doubled[9], t.single[9] | (uint64_t{t.single[9]} << 32));
}

}  // namespace
