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

// The colours of the 256 entries in the window's format, and two tables made
// from them for the hot loops: every entry twice side by side (for 2x), and
// every pair of indices at once (65536 entries, 512 KiB; the game's frames are
// tiles, so the pairs in use stay in the cache).
struct ColourTable {
  uint32_t single[256];
  uint64_t doubled[256];
  uint64_t pairs[65536];
};

void BuildColourTable(const Dac& dac, const PixelLayout& layout, uint32_t single[256]);
// Fills doubled and pairs from single.
void BuildPairTables(ColourTable& table);

// Where the picture lands in an output of outWidth x outHeight: the largest
// whole-number scale that fits, centred (the rest is black); when even 1x does
// not fit, the largest picture of the same aspect that fits.
struct ScaleLayout {
  int x, y, width, height;  // the picture's rectangle in the output
  int scale;                // whole-number scale, or 0 for a fractional one
};

ScaleLayout ComputeScaleLayout(int sourceWidth, int sourceHeight, int outWidth, int outHeight);

// Line converters. Each looks up count source indices; the scaled ones write
// every pixel scale times side by side.
void ConvertLine(const uint8_t* source, int count, const ColourTable& table, uint32_t* target);
void ConvertLine2x(const uint8_t* source, int count, const ColourTable& table, uint32_t* target);
void ConvertLineScaled(const uint8_t* source, int count, int scale, const ColourTable& table,
                       uint32_t* target);

// Converts source rows firstRow to lastRow (inclusive) of a sourceWidth x
// sourceHeight frame into the output picture at layout, whose rows are pitch
// bytes apart. columnMap (layout.width entries) is only used for fractional
// layouts: the source column of every output column.
void ConvertRows(const uint8_t* frame, int sourceWidth, int sourceHeight, int firstRow,
                 int lastRow, const ColourTable& table, const ScaleLayout& layout,
                 const int* columnMap, uint8_t* output, size_t pitch);

// The output rows [first, last] that show source rows [firstRow, lastRow].
void OutputRowsOf(const ScaleLayout& layout, int sourceHeight, int firstRow, int lastRow,
                  int& first, int& last);

// Fills columnMap (layout.width entries) for a fractional layout.
void BuildColumnMap(const ScaleLayout& layout, int sourceWidth, int* columnMap);
