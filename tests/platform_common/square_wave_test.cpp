#include "platform/common/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine/timer_tone.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Renders a tone switched on at sample `on` and off at `off`, total samples.
std::vector<float> Tone(double frequency, int on, int off, int total) {
  SquareWave wave;
  SquareWaveReset(wave, 0);
  std::vector<float> out(static_cast<size_t>(total));
  SquareWaveRenderTo(wave, out.data(), on);
  SquareWaveOn(wave, frequency);
  SquareWaveRenderTo(wave, out.data() + on, off);
  SquareWaveOff(wave);
  SquareWaveRenderTo(wave, out.data() + off, total);
  return out;
}

// The amplitude of the component at frequency f (Hann-windowed DFT bin).
double Amplitude(const std::vector<float>& x, int from, int count, double f) {
  double re = 0, im = 0, norm = 0;
  for (int n = 0; n < count; ++n) {
    double w = 0.5 - 0.5 * std::cos(2 * kPi * n / (count - 1));
    double phase = 2 * kPi * f * n / kSpeakerSampleRate;
    re += w * x[from + n] * std::cos(phase);
    im += w * x[from + n] * std::sin(phase);
    norm += w;
  }
  return 2 * std::sqrt(re * re + im * im) / norm;
}

TEST(SquareWave, TheTonePlaysTheTimerClockOverTheDivisorExactly) {
  // Ten seconds of tone: the frequency from the first and last rising zero
  // crossings (interpolated), well past the switch-on. 2000 Hz has the
  // divisor 596 and sounds at 2001.983 Hz, not at a whole 2001 or 2002 Hz.
  for (uint16_t requested : {uint16_t{100}, uint16_t{2000}, uint16_t{9000}}) {
    SCOPED_TRACE(requested);
    const double exact = 1193182.0 / TimerDivisor(requested);
    const int from = 1000, total = 10 * kSpeakerSampleRate;
    auto out = Tone(TimerToneHz(TimerDivisor(requested)), 0, from + total + 100, from + total + 100);
    double first = -1, last = -1;
    int crossings = 0;
    for (int i = from; i < from + total; ++i) {
      if (out[i - 1] < 0 && out[i] >= 0) {
        const double at = static_cast<float>(i - 1) + out[i - 1] / (out[i - 1] - out[i]);
        if (first < 0) first = at;
        last = at;
        ++crossings;
      }
    }
    ASSERT_GT(crossings, 2);
    const double measured = kSpeakerSampleRate * static_cast<double>(crossings - 1) / (last - first);
    EXPECT_NEAR(measured, exact, 0.002);
  }
}

TEST(SquareWave, AClickSoundsFromItsSwitchOnToItsSwitchOffWithSilenceAround) {
  // One frame of 60 Hz: 800 samples.
  auto out = Tone(2001, 1000, 1800, 4000);
  const int lag = kStepHalfWidth;  // the output's delay
  auto loud = [&](int from, int to) {
    double peak = 0;
    for (int i = from; i < to; ++i) peak = std::fmax(peak, std::fabs(out[i]));
    return peak;
  };
  EXPECT_EQ(loud(0, 1000), 0.0);
  EXPECT_LT(loud(1000 + 2 * lag + 2, 4000), 1.0);
  EXPECT_GT(loud(1000 + lag + 2, 1000 + lag + 12), 0.9 * kSpeakerAmplitude);
  EXPECT_GT(loud(1800 + lag - 12, 1800 + lag - 2), 0.9 * kSpeakerAmplitude);
  EXPECT_EQ(loud(1800 + 2 * lag + 2, 4000), 0.0);
  EXPECT_LE(loud(0, 4000), 1.2 * kSpeakerAmplitude);
}

TEST(SquareWave, TheToneIsAtItsFrequencyAndHighTonesDoNotAlias) {
  // Above 2 kHz the harmonics of a naive square wave fold back below the
  // Nyquist frequency as inharmonic whines. Here they must be far down.
  for (uint32_t frequency : {2001u, 5008u, 9039u}) {
    SCOPED_TRACE(frequency);
    const int count = 16384;
    auto out = Tone(frequency, 0, 40000, 40000);
    const int from = 1000;
    double fundamental = Amplitude(out, from, count, frequency);
    EXPECT_NEAR(fundamental, 4 / kPi * kSpeakerAmplitude, 0.02);
    if (3 * frequency < 18000) {
      EXPECT_NEAR(Amplitude(out, from, count, 3.0 * frequency), 4 / (3 * kPi) * kSpeakerAmplitude,
                  0.02);
    }
    // Where harmonics above the Nyquist frequency would land.
    for (int k = 3; k <= 15; k += 2) {
      double image = k * static_cast<double>(frequency);
      if (image < 24000) continue;
      double folded = std::fabs(std::fmod(image + 24000, 48000) - 24000);
      if (folded < 100) continue;
      EXPECT_LT(Amplitude(out, from, count, folded), fundamental * 1e-3)
          << "harmonic " << k << " folded to " << folded << " Hz";
    }
  }
}

TEST(SquareWave, APitchChangeWhileOnKeepsTheWaveGoing) {
  SquareWave wave;
  SquareWaveReset(wave, 0);
  std::vector<float> out(4000);
  SquareWaveOn(wave, 1000);
  SquareWaveRenderTo(wave, out.data(), 2000);
  SquareWaveOn(wave, 2000);
  SquareWaveRenderTo(wave, out.data() + 2000, 4000);
  EXPECT_TRUE(wave.on);
  EXPECT_NEAR(Amplitude(out, 100, 1800, 1000), 4 / kPi * kSpeakerAmplitude, 0.03);
  EXPECT_NEAR(Amplitude(out, 2100, 1800, 2000), 4 / kPi * kSpeakerAmplitude, 0.03);
}

}  // namespace
