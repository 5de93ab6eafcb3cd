#include "platform/sdl/frame_convert_vector.h"

#include <cstring>

#include "platform/sdl/frame_convert.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ECHO_VECTOR_LOOKUP 1
#endif

#ifdef ECHO_VECTOR_LOOKUP

#define VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

struct Planes {
  __m512i part[4][4];  // plane, quarter of 64 entries
};

VECTOR_TARGET Planes LoadPlanes(const ColourTable& table) {
  Planes planes;
  for (int p = 0; p < 4; ++p) {
    for (int q = 0; q < 4; ++q) planes.part[p][q] = _mm512_load_si512(table.planes[p] + 64 * q);
  }
  return planes;
}

// The unpacking below leaves byte 16L + 4k + i of a 64-byte block in pixel
// 16k + 4L + i of the output (128-bit lanes L, four-pixel groups k), so the
// indices are first put in that order: the permutation swaps L and k, and is
// its own inverse.
VECTOR_TARGET __m512i LaneOrder() {
  alignas(64) uint8_t order[64];
  for (int p = 0; p < 64; ++p) {
    order[p] = static_cast<uint8_t>((((p >> 2) & 3) << 4) | (((p >> 4) & 3) << 2) | (p & 3));
  }
  return _mm512_load_si512(order);
}

// One byte plane for 64 indices: entries 0-127 and 128-255 from two register
// pairs, chosen by the index's top bit.
VECTOR_TARGET inline __m512i LookUpPlane(const __m512i (&part)[4], __m512i index) {
  const __m512i low = _mm512_permutex2var_epi8(part[0], index, part[1]);
  const __m512i high = _mm512_permutex2var_epi8(part[2], index, part[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// The 64 pixels of source block as four registers of 16 pixels, in order.
VECTOR_TARGET inline void LookUpBlock(const Planes& planes, __m512i order, __m512i indices,
                                      __m512i (&pixels)[4]) {
  const __m512i index = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, indices);
  const __m512i b0 = LookUpPlane(planes.part[0], index);
  const __m512i b1 = LookUpPlane(planes.part[1], index);
  const __m512i b2 = LookUpPlane(planes.part[2], index);
  const __m512i b3 = LookUpPlane(planes.part[3], index);
  const __m512i low01 = _mm512_unpacklo_epi8(b0, b1);
  const __m512i high01 = _mm512_unpackhi_epi8(b0, b1);
  const __m512i low23 = _mm512_unpacklo_epi8(b2, b3);
  const __m512i high23 = _mm512_unpackhi_epi8(b2, b3);
  pixels[0] = _mm512_unpacklo_epi16(low01, low23);
  pixels[1] = _mm512_unpackhi_epi16(low01, low23);
  pixels[2] = _mm512_unpacklo_epi16(high01, high23);
  pixels[3] = _mm512_unpackhi_epi16(high01, high23);
}

}  // namespace

bool VectorLookupAvailable() {
  static const bool available = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi");
  return available;
}

VECTOR_TARGET void ConvertLineVector(const uint8_t* source, int count, const ColourTable& table,
                                     uint32_t* target, uint8_t* keep) {
  const Planes planes = LoadPlanes(table);
  const __m512i order = LaneOrder();
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i indices = _mm512_loadu_si512(source + i);
    if (keep != nullptr) _mm512_storeu_si512(keep + i, indices);
    __m512i pixels[4];
    LookUpBlock(planes, order, indices, pixels);
    for (int k = 0; k < 4; ++k) _mm512_storeu_si512(target + i + 16 * k, pixels[k]);
  }
  for (; i < count; ++i) {
    target[i] = table.single[source[i]];
    if (keep != nullptr) keep[i] = source[i];
  }
}

VECTOR_TARGET void ConvertLineVector2x(const uint8_t* source, int count, const ColourTable& table,
                                       uint32_t* target, uint8_t* keep) {
  const Planes planes = LoadPlanes(table);
  const __m512i order = LaneOrder();
  const __m512i firstHalf = _mm512_set_epi32(7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
  const __m512i secondHalf =
      _mm512_set_epi32(15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8);
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i indices = _mm512_loadu_si512(source + i);
    if (keep != nullptr) _mm512_storeu_si512(keep + i, indices);
    __m512i pixels[4];
    LookUpBlock(planes, order, indices, pixels);
    uint32_t* out = target + 2 * i;
    for (int k = 0; k < 4; ++k) {
      _mm512_storeu_si512(out + 32 * k, _mm512_maskz_permutexvar_epi32(0xFFFF, firstHalf, pixels[k]));
      _mm512_storeu_si512(out + 32 * k + 16, _mm512_maskz_permutexvar_epi32(0xFFFF, secondHalf, pixels[k]));
    }
  }
  for (; i < count; ++i) {
    std::memcpy(target + 2 * i, &table.doubled[source[i]], 8);
    if (keep != nullptr) keep[i] = source[i];
  }
}

#else

bool VectorLookupAvailable() { return false; }

// Never chosen where the processor lacks the vector lookup.
void ConvertLineVector(const uint8_t*, int, const ColourTable&, uint32_t*, uint8_t*) {}
void ConvertLineVector2x(const uint8_t*, int, const ColourTable&, uint32_t*, uint8_t*) {}

#endif
