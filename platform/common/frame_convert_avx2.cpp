#include "platform/common/frame_convert_avx2.h"

#include <cstring>

#include "platform/common/frame_convert.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ECHO_AVX2_LOOKUP 1
#endif

#ifdef ECHO_AVX2_LOOKUP

#define AVX2_TARGET __attribute__((target("avx2")))

bool Avx2LookupAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

namespace {

// Eight colours of the plain table, as the eight pixels of a 256-bit vector.
AVX2_TARGET inline __m256i LookUpEight(const uint8_t* source, const int* colours) {
  __m128i low = _mm_cvtsi32_si128(colours[source[0]]);
  low = _mm_insert_epi32(low, colours[source[1]], 1);
  low = _mm_insert_epi32(low, colours[source[2]], 2);
  low = _mm_insert_epi32(low, colours[source[3]], 3);
  __m128i high = _mm_cvtsi32_si128(colours[source[4]]);
  high = _mm_insert_epi32(high, colours[source[5]], 1);
  high = _mm_insert_epi32(high, colours[source[6]], 2);
  high = _mm_insert_epi32(high, colours[source[7]], 3);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Four doubled colours, as the eight pixels of a 256-bit vector.
AVX2_TARGET inline __m256i LookUpFourDoubled(const uint8_t* source, const uint64_t* doubled) {
  auto pair = [doubled](const uint8_t* at) {
    const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(
        reinterpret_cast<const __m128i*>(doubled + at[0])));
    return _mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(doubled + at[1])));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(pair(source)), pair(source + 2), 1);
}

// Four pairs of the pair table, the eight pixels of indices (the frame's
// eight bytes as they lie in memory), as a 256-bit vector.
AVX2_TARGET inline __m256i LookUpFourPairs(uint64_t indices, const uint64_t* pairs) {
  auto two = [pairs](uint64_t first, uint64_t second) {
    const __m128d low =
        _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + first)));
    return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(pairs + second)));
  };
  const __m128i low = two(indices & 0xFFFF, (indices >> 16) & 0xFFFF);
  const __m128i high = two((indices >> 32) & 0xFFFF, indices >> 48);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

}  // namespace

AVX2_TARGET void ConvertRowsAvx2(const uint8_t* frame, int width, int firstRow, int lastRow,
                                 const ColourTable& table, bool pairs, int scale, uint8_t* origin,
                                 size_t pitch, uint8_t* keep) {
  const int* colours = reinterpret_cast<const int*>(table.single);
  const size_t line = static_cast<size_t>(width);
  // At 1x with lines that follow each other in the output, the band is one
  // long line, as in the vector lookup.
  const bool oneLine = scale == 1 && pitch == 4 * line;
  const int64_t length = oneLine ? int64_t{width} * (lastRow - firstRow + 1) : width;
  for (int row = firstRow; row <= (oneLine ? firstRow : lastRow); ++row) {
    const uint8_t* source = frame + static_cast<size_t>(row) * line;
    uint8_t* kept = keep == nullptr ? nullptr : keep + static_cast<size_t>(row) * line;
    uint8_t* out = origin + static_cast<size_t>(row) * static_cast<size_t>(scale) * pitch;
    auto* target = reinterpret_cast<uint32_t*>(out);
    int64_t i = 0;
    int64_t keptAlready = 0;  // the row's bytes the lookup kept itself
    if (scale == 1 && pairs) {
      // The eight indices read once, for the lookup and the picture as shown.
      for (; i + 8 <= length; i += 8) {
        uint64_t indices;
        std::memcpy(&indices, source + i, 8);
        if (kept != nullptr) std::memcpy(kept + i, &indices, 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            LookUpFourPairs(indices, table.pairs));
      }
      keptAlready = i;
      for (; i < length; ++i) target[i] = table.single[source[i]];
    } else if (scale == 1) {
      for (; i + 8 <= length; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            LookUpEight(source + i, colours));
      }
      for (; i < length; ++i) target[i] = table.single[source[i]];
    } else {
      // 2x: both lines from the same registers.
      auto* below = reinterpret_cast<uint32_t*>(out + pitch);
      for (; i + 4 <= length; i += 4) {
        const __m256i pixels = LookUpFourDoubled(source + i, table.doubled);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 2 * i), pixels);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(below + 2 * i), pixels);
      }
      for (; i < length; ++i) {
        target[2 * i] = target[2 * i + 1] = below[2 * i] = below[2 * i + 1] = table.single[source[i]];
      }
    }
    // The rows were just read: copying them now costs little.
    if (kept != nullptr) {
      std::memcpy(kept + keptAlready, source + keptAlready,
                  static_cast<size_t>(length - keptAlready));
    }
  }
}

#else

bool Avx2LookupAvailable() { return false; }

// Never chosen where the processor lacks the AVX2 lookup.
void ConvertRowsAvx2(const uint8_t*, int, int, int, const ColourTable&, bool, int, uint8_t*, size_t,
                     uint8_t*) {}

#endif
