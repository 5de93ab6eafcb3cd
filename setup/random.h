// The random generator of setup: a small uniform generator (PCG32) seeded
// once at start from the time of day.
#pragma once

#include <cstdint>

// Restarts the sequence from seed.
void SeedRandom(uint64_t seed);

// Seeds from the time of day, or from the fixed seed when one was set.
void SeedRandomFromTimeOfDay();

// Makes every later SeedRandomFromTimeOfDay use seed instead of the clock,
// for runs that must repeat (tests, the shipped maps).
void FixRandomSeed(uint64_t seed);
void ForgetFixedRandomSeed();

// One draw, uniform over 0 to n - 1 (0 when n is 0).
uint32_t Random(uint32_t n);
