// Showing the 8-bit frame buffer through the DAC: the 256 DAC entries become
// a table of 32-bit pixels in the window's format, and the frame's indices
// are looked up and scaled (nearest neighbour) into a 32-bit picture.
#pragma once

#include <cstddef>
#include <cstdint>

struct Dac;

// Where each 8-bit channel sits in a 32-bit pixel, and the bits that are set
// in every pixel (alpha).
struct PixelLayout {
  int redShift, greenShift, blueShift;
  uint32_t alwaysSet;
};

constexpr PixelLayout kXrgb8888 = {16, 8, 0, 0};
constexpr PixelLayout kArgb8888 = {16, 8, 0, 0xFF000000u};

// The colours of the 256 entries in the window's format, and the tables made
// from them for the hot loops: the four bytes of every colour as four planes
// of 256 bytes (held in vector registers), every entry twice side by side (for
// 2x), and every pair of indices at once (65536 entries, 512 KiB: fast while
// the pairs in use stay in the cache, as with tiles of few colours).
struct ColourTable {
  alignas(64) uint8_t planes[4][256];
  uint32_t single[256];
  uint64_t doubled[256];
  uint64_t pairs[65536];
};

void BuildColourTable(const Dac& dac, const PixelLayout& layout, uint32_t single[256]);
// Fills planes, doubled and pairs from single.
void BuildLookupTables(ColourTable& table);

// How the indices are looked up. kVector does 64 pixels at a time with the
// planes in registers (AVX-512 VBMI) and costs the same for any picture;
// kAvx2 and kAvx2Pairs are the plain table and the pair table read into
// 256-bit vectors, eight pixels per store (AVX2; at 2x both use the doubled
// table); the pair table beats the plain one only when the frame has few
// distinct pairs.
enum class Lookup : uint8_t { kSingle, kPairs, kVector, kAvx2, kAvx2Pairs };

// The vector instructions the lookups may use, fewest first: kAvx512 allows
// kVector and kAvx2, kAvx2 allows kAvx2, kNone the tables only.
enum class VectorLevel : uint8_t { kNone, kAvx2, kAvx512 };

// What this processor has.
VectorLevel ProcessorVectorLevel();
// What the display uses: the processor's level, lowered by the environment
// variable ECHO_MAZE_VECTOR (read once), a test aid that lets this processor
// run as one without AVX-512 ("avx2") or without either ("none").
VectorLevel UsableVectorLevel();
// The level a value of ECHO_MAZE_VECTOR gives on a processor of level
// processor: "avx512", "avx2" and "none" lower it (never raise it), null or
// empty keep it. False, with level set to processor, for any other value.
bool VectorLevelFromSwitch(const char* value, VectorLevel processor, VectorLevel& level);
// Whether this processor can run lookup (the tables run everywhere).
bool LookupAvailable(Lookup lookup);

// The lookup for rows firstRow to lastRow of a frame: kVector where level
// allows it, else ChooseTableLookup, with kAvx2 and kAvx2Pairs in place of
// kSingle and kPairs where level allows that (never beyond the processor's
// own level). The first form
// uses UsableVectorLevel.
Lookup ChooseLookup(const uint8_t* frame, int width, int firstRow, int lastRow);
Lookup ChooseLookup(VectorLevel level, const uint8_t* frame, int width, int firstRow, int lastRow);
// kPairs or kSingle, from a sample of the rows' pixel pairs: kSingle when the
// part of the pair table in use would take more than three quarters of
// cacheBytes (the processor's second-level cache), where its lookups miss.
Lookup ChooseTableLookup(const uint8_t* frame, int width, int firstRow, int lastRow,
                         size_t cacheBytes);
// This processor's second-level cache, or a usual size where it does not say.
size_t SecondLevelCacheBytes();

// Where the picture lands in an output of outWidth x outHeight: the largest
// whole-number scale that fits, centred (the rest is black); when even 1x does
// not fit, the largest picture of the same aspect that fits.
struct ScaleLayout {
  int x, y, width, height;  // the picture's rectangle in the output
  int scale;                // whole-number scale, or 0 for a fractional one
};

ScaleLayout ComputeScaleLayout(int sourceWidth, int sourceHeight, int outWidth, int outHeight);

// Converts source rows firstRow to lastRow (inclusive) of a sourceWidth x
// sourceHeight frame into the output picture at layout, whose rows are pitch
// bytes apart, every pixel scale times side by side. columnMap (layout.width
// entries) is only used for fractional layouts: the source column of every
// output column. keep, when not null, is a frame of the same size that gets
// those source rows too (the picture as shown), written while they are
// converted.
void ConvertRows(const uint8_t* frame, int sourceWidth, int sourceHeight, int firstRow,
                 int lastRow, const ColourTable& table, Lookup lookup, const ScaleLayout& layout,
                 const int* columnMap, uint8_t* output, size_t pitch, uint8_t* keep);

// The output rows [first, last] that show source rows [firstRow, lastRow].
void OutputRowsOf(const ScaleLayout& layout, int sourceHeight, int firstRow, int lastRow,
                  int& first, int& last);

// Fills columnMap (layout.width entries) for a fractional layout.
void BuildColumnMap(const ScaleLayout& layout, int sourceWidth, int* columnMap);
