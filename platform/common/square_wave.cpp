#include "platform/common/square_wave.h"

#include <cmath>
#include <cstring>


namespace {

constexpr int kOversampling = 64;
constexpr int kTableSize = 2 * kStepHalfWidth * kOversampling + 1;
constexpr double kCutoff = 20000.0 / kSpeakerSampleRate;  // in cycles per sample

// The band-limited step, from -kStepHalfWidth to +kStepHalfWidth samples:
// the running integral of a Blackman-Harris windowed sinc, scaled to end at 1.
struct StepTable {
  float values[kTableSize + 1];
  StepTable() {
    const double pi = 3.14159265358979323846;
    double integral[kTableSize];
    double sum = 0.0;
    for (int i = 0; i < kTableSize; ++i) {
      double x = static_cast<double>(i - kStepHalfWidth * kOversampling) / kOversampling;
      double sinc = x == 0.0 ? 2.0 * kCutoff : std::sin(2.0 * pi * kCutoff * x) / (pi * x);
      double t = static_cast<double>(i) / (kTableSize - 1);
      double window = 0.35875 - 0.48829 * std::cos(2 * pi * t) + 0.14128 * std::cos(4 * pi * t) -
                      0.01168 * std::cos(6 * pi * t);
      sum += sinc * window;
      integral[i] = sum;
    }
    for (int i = 0; i < kTableSize; ++i) values[i] = static_cast<float>(integral[i] / sum);
    values[kTableSize] = 1.0f;
  }
};

const StepTable& Steps() {
  static const StepTable table;
  return table;
}

// The band-limited step at offset x samples from its centre.
float StepAt(double x) {
  double index = (x + kStepHalfWidth) * kOversampling;
  if (index <= 0.0) return 0.0f;
  if (index >= kTableSize - 1) return 1.0f;
  int i = static_cast<int>(index);
  float fraction = static_cast<float>(index - i);
  const float* v = Steps().values;
  return v[i] + (v[i + 1] - v[i]) * fraction;
}

// A step of height at sample time `when`, which lies before the next output
// sample plus one. Output sample m shows the step as it stands kStepHalfWidth
// samples earlier, so the step shapes the samples from here on and is
// complete 2 * kStepHalfWidth + 1 samples later.
void AddStep(SquareWave& wave, double when, float height) {
  if (height == 0.0f) return;
  wave.level += height;
  for (int j = 0; j <= 2 * kStepHalfWidth + 1; ++j) {
    int64_t m = wave.position + j;
    float shape = StepAt(static_cast<double>(m) - kStepHalfWidth - when);
    wave.pending[m & (kStepRing - 1)] += height * (shape - 1.0f);
  }
}

}  // namespace

void SquareWaveReset(SquareWave& wave, int64_t position) {
  std::memset(&wave, 0, sizeof wave);
  wave.position = position;
  Steps();
}

void SquareWaveOn(SquareWave& wave, double frequency) {
  if (frequency <= 0) return SquareWaveOff(wave);
  const double at = static_cast<double>(wave.position);
  wave.halfPeriod = static_cast<double>(kSpeakerSampleRate) / (2.0 * frequency);
  if (wave.on) return;
  wave.on = true;
  AddStep(wave, at, kSpeakerAmplitude - wave.level);
  wave.nextEdge = at + wave.halfPeriod;
}

void SquareWaveOff(SquareWave& wave) {
  if (!wave.on) return;
  wave.on = false;
  AddStep(wave, static_cast<double>(wave.position), -wave.level);
}

void SquareWaveRenderTo(SquareWave& wave, float* out, int64_t end) {
  while (wave.position < end) {
    // Edges whose shape starts at this sample.
    while (wave.on && wave.nextEdge < static_cast<double>(wave.position) + 1.0) {
      AddStep(wave, wave.nextEdge, wave.level > 0 ? -2 * kSpeakerAmplitude : 2 * kSpeakerAmplitude);
      wave.nextEdge += wave.halfPeriod;
    }
    float& slot = wave.pending[wave.position & (kStepRing - 1)];
    *out++ = wave.level + slot;
    slot = 0.0f;
    ++wave.position;
  }
}
