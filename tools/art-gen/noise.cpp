/*
 * Derives noise from a hash of the coordinates and a seed, with no stored state, so call order
 * does not matter.
 */
#include "tools/art-gen/noise.h"

#include <cmath>

uint32_t HashPoint(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits and divides by 2^24, so the largest result stays just below 1.
double WhiteNoise(int x, int y, uint32_t seed) { return (HashPoint(x, y, seed) >> 8) / 16777216.0; }

static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double TileNoise(double x, double y, int cell, int period, uint32_t seed) {
  // The period must be a multiple of the cell for the seam to match, and at least one cell, or the
  // remainder below divides by zero.
  const int cells = period / cell;
  const double gx = x / cell;
  const double gy = y / cell;
  const int x0 = static_cast<int>(std::floor(gx));
  const int y0 = static_cast<int>(std::floor(gy));
  const double fx = Smooth(gx - x0);
  const double fy = Smooth(gy - y0);
  auto corner = [&](int cx, int cy) {
    // Wraps negative corners too: with 4 cells, -1 becomes 3 and 4 becomes 0.
    return WhiteNoise(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, seed);
  };
  const double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * fx;
  const double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

double BayerThreshold(int x, int y) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}
