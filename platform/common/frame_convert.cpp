#include "platform/common/frame_convert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/common/dac.h"
#include "machine/dac_colour.h"
#include "platform/common/frame_convert_avx2.h"
#include "platform/common/frame_convert_vector.h"

void BuildColourTable(const Dac& dac, const PixelLayout& layout, uint32_t single[256]) {
  for (int i = 0; i < 256; ++i) {
    single[i] = (uint32_t{DacComponentTo8Bit(dac.entries[i][0])} << layout.redShift) |
               (uint32_t{DacComponentTo8Bit(dac.entries[i][1])} << layout.greenShift) |
               (uint32_t{DacComponentTo8Bit(dac.entries[i][2])} << layout.blueShift) |
               layout.alwaysSet;
  }
}

void BuildLookupTables(ColourTable& table) {
  for (int i = 0; i < 256; ++i) {
    for (int p = 0; p < 4; ++p) {
      table.planes[p][i] = static_cast<uint8_t>(table.single[i] >> (8 * p));
    }
  }
  for (int i = 0; i < 256; ++i) {
    table.doubled[i] = table.single[i] | (uint64_t{table.single[i]} << 32);
  }
  // Entry (second << 8) | first: the little-endian order of two bytes.
  for (int second = 0; second < 256; ++second) {
    const uint64_t high = uint64_t{table.single[second]} << 32;
    uint64_t* row = table.pairs + second * 256;
    for (int first = 0; first < 256; ++first) row[first] = table.single[first] | high;
  }
}

ScaleLayout ComputeScaleLayout(int sourceWidth, int sourceHeight, int outWidth, int outHeight) {
  ScaleLayout layout = {0, 0, 0, 0, 0};
  if (sourceWidth <= 0 || sourceHeight <= 0 || outWidth <= 0 || outHeight <= 0) return layout;
  int scaleX = outWidth / sourceWidth;
  int scaleY = outHeight / sourceHeight;
  int scale = scaleX < scaleY ? scaleX : scaleY;
  if (scale >= 1) {
    layout.scale = scale;
    layout.width = sourceWidth * scale;
    layout.height = sourceHeight * scale;
  } else {
    // Keep the aspect: the side that is shorter relative to the source wins.
    if (int64_t{outWidth} * sourceHeight <= int64_t{outHeight} * sourceWidth) {
      layout.width = outWidth;
      layout.height = static_cast<int>(int64_t{sourceHeight} * outWidth / sourceWidth);
    } else {
      layout.height = outHeight;
      layout.width = static_cast<int>(int64_t{sourceWidth} * outHeight / sourceHeight);
    }
    if (layout.width < 1) layout.width = 1;
    if (layout.height < 1) layout.height = 1;
  }
  layout.x = (outWidth - layout.width) / 2;
  layout.y = (outHeight - layout.height) / 2;
  return layout;
}

namespace {

// Pixel pairs sampled per choice of table.
constexpr int kPairSamples = 512;
// What the second-level cache holds where the processor does not say.
constexpr size_t kUsualCacheBytes = 512 * 1024;

}  // namespace

size_t SecondLevelCacheBytes() {
  static const size_t bytes = [] {
    const long level2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
    return level2 > 0 ? static_cast<size_t>(level2) : kUsualCacheBytes;
  }();
  return bytes;
}

namespace {

#if defined(__SSE2__)

// Four colours as the four pixels of a 128-bit vector, put together in
// registers (pixels put together in memory and read back as one wide value
// wait for each store to land).
inline __m128i LookUpFour(const uint8_t* source, const uint32_t* single) {
  auto colour = [single](uint8_t index) {
    return _mm_cvtsi32_si128(static_cast<int>(single[index]));
  };
  const __m128i low = _mm_unpacklo_epi32(colour(source[0]), colour(source[1]));
  const __m128i high = _mm_unpacklo_epi32(colour(source[2]), colour(source[3]));
  return _mm_unpacklo_epi64(low, high);
}

// Two doubled colours, as the four pixels of a 128-bit vector.
inline __m128i LookUpTwoDoubled(const uint8_t* source, const uint64_t* doubled) {
  const __m128d first =
      _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(doubled + source[0])));
  return _mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(doubled + source[1])));
}

void ConvertLineSingle(const uint8_t* source, int count, const ColourTable& table,
                       uint32_t* target) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), LookUpFour(source + i, table.single));
  }
  for (; i < count; ++i) target[i] = table.single[source[i]];
}

// Both output lines at once: writing the line below from the same registers
// costs less than copying the line just written.
void ConvertLine2x(const uint8_t* source, int count, const ColourTable& table, uint32_t* target,
                   uint32_t* below) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i pixels = LookUpTwoDoubled(source + i, table.doubled);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 2 * i), pixels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(below + 2 * i), pixels);
  }
  for (; i < count; ++i) {
    std::memcpy(target + 2 * i, &table.doubled[source[i]], 8);
    std::memcpy(below + 2 * i, &table.doubled[source[i]], 8);
  }
}

#else

void ConvertLineSingle(const uint8_t* source, int count, const ColourTable& table,
                       uint32_t* target) {
  for (int i = 0; i < count; ++i) target[i] = table.single[source[i]];
}

void ConvertLine2x(const uint8_t* source, int count, const ColourTable& table, uint32_t* target,
                   uint32_t* below) {
  for (int i = 0; i < count; ++i) {
    std::memcpy(target + 2 * i, &table.doubled[source[i]], 8);
    std::memcpy(below + 2 * i, &table.doubled[source[i]], 8);
  }
}

#endif

// Two pixels per lookup and per 64-bit store.
void ConvertLinePairs(const uint8_t* source, int count, const ColourTable& table,
                      uint32_t* target) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t v;
    std::memcpy(&v, source + i, 8);
    uint64_t p0 = table.pairs[v & 0xFFFF];
    uint64_t p1 = table.pairs[(v >> 16) & 0xFFFF];
    uint64_t p2 = table.pairs[(v >> 32) & 0xFFFF];
    uint64_t p3 = table.pairs[v >> 48];
    std::memcpy(target + i, &p0, 8);
    std::memcpy(target + i + 2, &p1, 8);
    std::memcpy(target + i + 4, &p2, 8);
    std::memcpy(target + i + 6, &p3, 8);
  }
  for (; i < count; ++i) target[i] = table.single[source[i]];
}

// One source row into the scale output lines from line on, pitch bytes
// apart; keep gets the row too.
void ConvertLineScaled(const uint8_t* source, int count, int scale, const ColourTable& table,
                       Lookup lookup, uint8_t* line, size_t pitch, uint8_t* keep) {
  auto* target = reinterpret_cast<uint32_t*>(line);
  int written = 1;  // the output lines written by the lookup
  if (scale == 1 && lookup == Lookup::kPairs) {
    ConvertLinePairs(source, count, table, target);
  } else if (scale == 1) {
    ConvertLineSingle(source, count, table, target);
  } else if (scale == 2) {
    ConvertLine2x(source, count, table, target, reinterpret_cast<uint32_t*>(line + pitch));
    written = 2;
  } else {
    for (int i = 0; i < count; ++i) {
      uint32_t p = table.single[source[i]];
      for (int k = 0; k < scale; ++k) *target++ = p;
    }
  }
  const size_t lineBytes = size_t{4} * static_cast<size_t>(count) * static_cast<size_t>(scale);
  for (int k = written; k < scale; ++k) std::memcpy(line + k * pitch, line, lineBytes);
  // The row was just read: copying it now costs little.
  if (keep != nullptr) std::memcpy(keep, source, static_cast<size_t>(count));
}

}  // namespace

VectorLevel ProcessorVectorLevel() {
  if (VectorLookupAvailable()) return VectorLevel::kAvx512;
  return Avx2LookupAvailable() ? VectorLevel::kAvx2 : VectorLevel::kNone;
}

bool VectorLevelFromSwitch(const char* value, VectorLevel processor, VectorLevel& level) {
  level = processor;
  if (value == nullptr || *value == '\0') return true;
  VectorLevel cap;
  if (std::strcmp(value, "avx512") == 0) {
    cap = VectorLevel::kAvx512;
  } else if (std::strcmp(value, "avx2") == 0) {
    cap = VectorLevel::kAvx2;
  } else if (std::strcmp(value, "none") == 0) {
    cap = VectorLevel::kNone;
  } else {
    return false;
  }
  if (cap < processor) level = cap;
  return true;
}

VectorLevel UsableVectorLevel() {
  static const VectorLevel usable = [] {
    const char* value = std::getenv("ECHO_MAZE_VECTOR");
    VectorLevel level;
    if (!VectorLevelFromSwitch(value, ProcessorVectorLevel(), level)) {
      std::fprintf(stderr,
                   "ECHO_MAZE_VECTOR=%s is not avx512, avx2 or none: the processor's own "
                   "lookups are used\n",
                   value);
    }
    return level;
  }();
  return usable;
}

bool LookupAvailable(Lookup lookup) {
  switch (lookup) {
    case Lookup::kVector:
      return ProcessorVectorLevel() >= VectorLevel::kAvx512;
    case Lookup::kAvx2:
    case Lookup::kAvx2Pairs: return ProcessorVectorLevel() >= VectorLevel::kAvx2;
    case Lookup::kSingle:
    case Lookup::kPairs:
      break;
  }
  return true;
}

Lookup ChooseLookup(const uint8_t* frame, int width, int firstRow, int lastRow) {
  return ChooseLookup(UsableVectorLevel(), frame, width, firstRow, lastRow);
}

Lookup ChooseLookup(VectorLevel level, const uint8_t* frame, int width, int firstRow,
                    int lastRow) {
  // Never beyond what the processor has, whoever asks.
  if (level > ProcessorVectorLevel()) level = ProcessorVectorLevel();
  if (level == VectorLevel::kAvx512) return Lookup::kVector;
  const Lookup table = ChooseTableLookup(frame, width, firstRow, lastRow, SecondLevelCacheBytes());
  // With AVX2 either table is read into wide vectors.
  if (level != VectorLevel::kAvx2) return table;
  return table == Lookup::kPairs ? Lookup::kAvx2Pairs : Lookup::kAvx2;
}

Lookup ChooseTableLookup(const uint8_t* frame, int width, int firstRow, int lastRow,
                         size_t cacheBytes) {
  if (width < 2 || firstRow > lastRow) return Lookup::kPairs;
  // Pairs at even columns, as the converter reads them, spread evenly over the
  // rows; a cache line of the table holds 8 pairs. Among n samples from w
  // lines used about equally often, n (n - 1) / 2w fall on a line already
  // seen, which gives w.
  const int64_t pairsPerRow = width / 2;
  const int64_t total = pairsPerRow * (int64_t{lastRow} - firstRow + 1);
  const int64_t stride = total > kPairSamples ? total / kPairSamples : 1;
  uint64_t seen[65536 / 8 / 64] = {};
  int64_t samples = 0, repeats = 0;
  int64_t row = firstRow, pair = 0;  // the sample's place, moved on without dividing
  for (int64_t n = 0; n < total; n += stride) {
    const uint8_t* at = frame + row * width + 2 * pair;
    pair += stride;
    while (pair >= pairsPerRow) {
      pair -= pairsPerRow;
      ++row;
    }
    const unsigned line = (unsigned{at[1]} << 5) | (unsigned{at[0]} >> 3);
    const uint64_t bit = uint64_t{1} << (line & 63);
    repeats += static_cast<int64_t>((seen[line >> 6] >> (line & 63)) & 1);
    seen[line >> 6] |= bit;
    ++samples;
  }
  const int64_t lines = repeats == 0 ? 65536 / 8 : samples * (samples - 1) / (2 * repeats);
  // The table's lines in use, next to the output's own traffic through the
  // same cache: worth it while they take at most three quarters of it (with
  // a 1 MiB cache, the whole table of 512 KiB measured faster than the plain
  // table even on noise; with 512 KiB and less, it misses).
  const bool fits = static_cast<size_t>(lines) * 64 <= cacheBytes / 4 * 3;
  return fits || samples < 64 ? Lookup::kPairs : Lookup::kSingle;
}

void BuildColumnMap(const ScaleLayout& layout, int sourceWidth, int* columnMap) {
  for (int x = 0; x < layout.width; ++x) {
    columnMap[x] = static_cast<int>(int64_t{x} * sourceWidth / layout.width);
  }
}

void OutputRowsOf(const ScaleLayout& layout, int sourceHeight, int firstRow, int lastRow,
                  int& first, int& last) {
  if (layout.scale > 0) {
    first = firstRow * layout.scale;
    last = (lastRow + 1) * layout.scale - 1;
    return;
  }
  // Output row y shows source row y * sourceHeight / height: the first output
  // row at or after firstRow's start, the last before lastRow + 1 starts.
  first = static_cast<int>((int64_t{firstRow} * layout.height + sourceHeight - 1) / sourceHeight);
  last = static_cast<int>((int64_t{lastRow + 1} * layout.height + sourceHeight - 1) / sourceHeight) - 1;
  if (last > layout.height - 1) last = layout.height - 1;
}

void ConvertRows(const uint8_t* frame, int sourceWidth, int sourceHeight, int firstRow,
                 int lastRow, const ColourTable& table, Lookup lookup, const ScaleLayout& layout,
                 const int* columnMap, uint8_t* output, size_t pitch, uint8_t* keep) {
  if (firstRow > lastRow) return;
  if (!LookupAvailable(lookup)) lookup = Lookup::kSingle;
  // Scaled down or not shown at all, not every source row is converted, but
  // every one is kept.
  if (keep != nullptr && layout.scale <= 0) {
    const size_t band = static_cast<size_t>(firstRow) * sourceWidth;
    const size_t rows = static_cast<size_t>(lastRow - firstRow + 1);
    std::memcpy(keep + band, frame + band, rows * static_cast<size_t>(sourceWidth));
  }
  if (layout.width <= 0) return;
  uint8_t* origin = output + static_cast<size_t>(layout.y) * pitch + size_t{4} * layout.x;
  const bool wide = layout.scale == 1 || layout.scale == 2;
  if (lookup == Lookup::kVector && wide) {
    ConvertRowsVector(frame, sourceWidth, firstRow, lastRow, table, layout.scale, origin, pitch,
                      keep);
    return;
  }
  if ((lookup == Lookup::kAvx2 || lookup == Lookup::kAvx2Pairs) && wide) {
    ConvertRowsAvx2(frame, sourceWidth, firstRow, lastRow, table, lookup == Lookup::kAvx2Pairs,
                    layout.scale, origin, pitch, keep);
    return;
  }
  if (layout.scale > 0) {
    for (int row = firstRow; row <= lastRow; ++row) {
      uint8_t* line = origin + static_cast<size_t>(row) * layout.scale * pitch;
      const size_t at = static_cast<size_t>(row) * sourceWidth;
      ConvertLineScaled(frame + at, sourceWidth, layout.scale, table, lookup, line, pitch,
                        keep == nullptr ? nullptr : keep + at);
    }
    return;
  }
  int first, last;
  OutputRowsOf(layout, sourceHeight, firstRow, lastRow, first, last);
  int shownRow = -1;
  uint8_t* shownLine = nullptr;
  for (int y = first; y <= last; ++y) {
    int row = static_cast<int>(int64_t{y} * sourceHeight / layout.height);
    uint8_t* line = origin + static_cast<size_t>(y) * pitch;
    if (row == shownRow) {
      std::memcpy(line, shownLine, size_t{4} * layout.width);
      continue;
    }
    const uint8_t* source = frame + static_cast<size_t>(row) * sourceWidth;
    uint32_t* target = reinterpret_cast<uint32_t*>(line);
    for (int x = 0; x < layout.width; ++x) target[x] = table.single[source[columnMap[x]]];
    shownRow = row;
    shownLine = line;
  }
}
