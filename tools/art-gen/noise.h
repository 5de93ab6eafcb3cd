// Repeatable noise for textures: the same numbers on every run and machine.
#pragma once

#include <cstdint>

// A well-mixed 32-bit value for a lattice point.
uint32_t HashPoint(int x, int y, uint32_t seed);
// Uniform in [0, 1).
double WhiteNoise(int x, int y, uint32_t seed);
// Smooth noise in [0, 1) on a lattice of the given cell size that repeats
// every `period` pixels, so a tile of that size seams with itself.
double TileNoise(double x, double y, int cell, int period, uint32_t seed);
// Ordered dither threshold in [0, 1) from a 4 x 4 Bayer matrix.
double BayerThreshold(int x, int y);
