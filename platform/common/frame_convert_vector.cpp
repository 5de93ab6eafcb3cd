#include "platform/common/frame_convert_vector.h"

#include <cstring>

#include "platform/common/frame_convert.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ECHO_VECTOR_LOOKUP 1
#endif

#ifdef ECHO_VECTOR_LOOKUP

#define VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// One byte plane for 64 indices: entries 0-127 and 128-255 from two register
// pairs, chosen by the index's top bit.
VECTOR_TARGET inline __m512i LookUpPlane(__m512i q0, __m512i q1, __m512i q2, __m512i q3,
                                         __m512i index, __mmask64 high) {
  const __m512i low = _mm512_permutex2var_epi8(q0, index, q1);
  return _mm512_mask_blend_epi8(high, low, _mm512_permutex2var_epi8(q2, index, q3));
}

VECTOR_TARGET inline __m512i Part(const ColourTable& table, int plane, int quarter) {
  return _mm512_load_si512(table.planes[plane] + 64 * quarter);
}

// The remaining pixels of a line, one at a time.
void ConvertTail(const uint8_t* source, int64_t from, int64_t count, const ColourTable& table,
                 int scale, uint32_t* target) {
  for (int64_t i = from; i < count; ++i) {
    for (int k = 0; k < scale; ++k) target[scale * i + k] = table.single[source[i]];
  }
}

}  // namespace

bool VectorLookupAvailable() {
  static const bool available = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi");
  return available;
}

VECTOR_TARGET void ConvertRowsVector(const uint8_t* frame, int width, int firstRow, int lastRow,
                                     const ColourTable& table, int scale, uint8_t* origin,
                                     size_t pitch, uint8_t* keep) {
  // The 1 KiB of colours in 16 registers, loaded once for the band.
  const __m512i a0 = Part(table, 0, 0), a1 = Part(table, 0, 1);
  const __m512i a2 = Part(table, 0, 2), a3 = Part(table, 0, 3);
  const __m512i b0 = Part(table, 1, 0), b1 = Part(table, 1, 1);
  const __m512i b2 = Part(table, 1, 2), b3 = Part(table, 1, 3);
  const __m512i c0 = Part(table, 2, 0), c1 = Part(table, 2, 1);
  const __m512i c2 = Part(table, 2, 2), c3 = Part(table, 2, 3);
  const __m512i d0 = Part(table, 3, 0), d1 = Part(table, 3, 1);
  const __m512i d2 = Part(table, 3, 2), d3 = Part(table, 3, 3);
  // The unpacking below leaves byte 16L + 4k + i of a block in pixel
  // 16k + 4L + i (128-bit lanes L, four-pixel groups k), so the indices are
  // first put in that order: the permutation swaps L and k.
  alignas(64) uint8_t laneOrder[64];
  for (int p = 0; p < 64; ++p) {
    laneOrder[p] = static_cast<uint8_t>((((p >> 2) & 3) << 4) | (((p >> 4) & 3) << 2) | (p & 3));
  }
  const __m512i order = _mm512_load_si512(laneOrder);
  const __m512i firstHalf = _mm512_set_epi32(7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
  const __m512i secondHalf =
      _mm512_set_epi32(15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8);
  const size_t line = static_cast<size_t>(width);
  // At 1x with lines that follow each other in the output, the band is one
  // long line: no line ends inside a block of 64.
  const bool oneLine = scale == 1 && pitch == 4 * line;
  const int64_t length = oneLine ? int64_t{width} * (lastRow - firstRow + 1) : width;
  for (int row = firstRow; row <= (oneLine ? firstRow : lastRow); ++row) {
    const uint8_t* source = frame + static_cast<size_t>(row) * line;
    uint8_t* kept = keep == nullptr ? nullptr : keep + static_cast<size_t>(row) * line;
    uint8_t* out = origin + static_cast<size_t>(row) * static_cast<size_t>(scale) * pitch;
    auto* target = reinterpret_cast<uint32_t*>(out);
    int64_t i = 0;
    for (; i + 64 <= length; i += 64) {
      const __m512i indices = _mm512_loadu_si512(source + i);
      if (kept != nullptr) _mm512_storeu_si512(kept + i, indices);
      const __m512i index = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, indices);
      const __mmask64 high = _mm512_movepi8_mask(index);
      const __m512i blue = LookUpPlane(a0, a1, a2, a3, index, high);
      const __m512i green = LookUpPlane(b0, b1, b2, b3, index, high);
      const __m512i red = LookUpPlane(c0, c1, c2, c3, index, high);
      const __m512i top = LookUpPlane(d0, d1, d2, d3, index, high);
      const __m512i low01 = _mm512_unpacklo_epi8(blue, green);
      const __m512i high01 = _mm512_unpackhi_epi8(blue, green);
      const __m512i low23 = _mm512_unpacklo_epi8(red, top);
      const __m512i high23 = _mm512_unpackhi_epi8(red, top);
      const __m512i p0 = _mm512_unpacklo_epi16(low01, low23);
      const __m512i p1 = _mm512_unpackhi_epi16(low01, low23);
      const __m512i p2 = _mm512_unpacklo_epi16(high01, high23);
      const __m512i p3 = _mm512_unpackhi_epi16(high01, high23);
      if (scale == 1) {
        _mm512_storeu_si512(target + i, p0);
        _mm512_storeu_si512(target + i + 16, p1);
        _mm512_storeu_si512(target + i + 32, p2);
        _mm512_storeu_si512(target + i + 48, p3);
        continue;
      }
      // 2x: every pixel twice, and the line twice.
      uint32_t* wide = target + 2 * i;
      auto* below = reinterpret_cast<uint32_t*>(out + pitch) + 2 * i;
      const __m512i pixels[4] = {p0, p1, p2, p3};
      for (int k = 0; k < 4; ++k) {
        const __m512i left = _mm512_maskz_permutexvar_epi32(0xFFFF, firstHalf, pixels[k]);
        const __m512i right = _mm512_maskz_permutexvar_epi32(0xFFFF, secondHalf, pixels[k]);
        _mm512_storeu_si512(wide + 32 * k, left);
        _mm512_storeu_si512(wide + 32 * k + 16, right);
        _mm512_storeu_si512(below + 32 * k, left);
        _mm512_storeu_si512(below + 32 * k + 16, right);
      }
    }
    if (i < length) {
      ConvertTail(source, i, length, table, scale, target);
      if (scale == 2) {
        ConvertTail(source, i, length, table, scale, reinterpret_cast<uint32_t*>(out + pitch));
      }
      if (kept != nullptr) {
        std::memcpy(kept + i, source + i, static_cast<size_t>(length - i));
      }
    }
  }
}

#else

bool VectorLookupAvailable() { return false; }

// Never chosen where the processor lacks the vector lookup.
void ConvertRowsVector(const uint8_t*, int, int, int, const ColourTable&, int, uint8_t*, size_t,
                       uint8_t*) {}

#endif
