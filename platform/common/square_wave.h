// The PC speaker's square wave, band-limited so that high tones do not alias.
//
// The signal is a sequence of level steps (the tone's edges and the speaker
// switching on and off). Each step is drawn as a windowed-sinc step instead of
// a jump, so nothing above the output's Nyquist frequency folds back. Output
// lags the steps by kStepHalfWidth samples, which lets a step shape the
// samples just before it.
#pragma once

#include <cstdint>

constexpr int kSpeakerSampleRate = 48000;
constexpr int kStepHalfWidth = 24;                  // samples on each side of a step
constexpr int kStepRing = 64;                       // power of two > 2 * kStepHalfWidth + 1
constexpr float kSpeakerAmplitude = 0.2f;           // of full scale

struct SquareWave {
  int64_t position;       // the next output sample
  bool on;
  double halfPeriod;      // samples per half cycle
  double nextEdge;        // sample of the next edge while on
  float level;            // the level all applied steps add up to
  float pending[kStepRing];  // step shapes still to come, by sample
};

void SquareWaveReset(SquareWave& wave, int64_t position);

// Switches the tone on (frequency in Hz, not necessarily whole; 0 switches it
// off) or off at the next
// output sample. A tone that is already on changes its pitch and keeps its
// phase. Render up to the switch-over first.
void SquareWaveOn(SquareWave& wave, double frequency);
void SquareWaveOff(SquareWave& wave);

// Renders the samples from position up to end (exclusive).
void SquareWaveRenderTo(SquareWave& wave, float* out, int64_t end);
