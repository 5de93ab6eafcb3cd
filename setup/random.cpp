#include "setup/random.h"

#include "machine/machine.h"

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // odd: a full period

uint64_t randomState = 0x853C49E6748FEA9BULL;
bool seedFixed = false;
uint64_t fixedSeed = 0;

uint32_t NextRandom() {
  uint64_t old = randomState;
  randomState = old * kMultiplier + kIncrement;
  auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  auto rotation = static_cast<uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

}  // namespace

void SeedRandom(uint64_t seed) {
  randomState = 0;
  NextRandom();
  randomState += seed;
  NextRandom();
}

void SeedRandomFromTimeOfDay() {
  if (seedFixed) {
    SeedRandom(fixedSeed);
    return;
  }
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  MachineTimeOfDay(hours, minutes, seconds, hundredths);
  SeedRandom(static_cast<uint64_t>(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths));
}

void FixRandomSeed(uint64_t seed) {
  seedFixed = true;
  fixedSeed = seed;
}

void ForgetFixedRandomSeed() { seedFixed = false; }

uint32_t Random(uint32_t n) {
  if (n == 0) return 0;
  // Values below the threshold would favour the small results.
  uint32_t threshold = (0u - n) % n;
  for (;;) {
    uint32_t value = NextRandom();
    if (value >= threshold) return value % n;
  }
}
