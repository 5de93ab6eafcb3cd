// The title picture: "ECHO MAZE" in gold block capitals between two fans of
// sound-wave arcs, over a sonar trace whose ping echoes out to both sides.
// Its background is black like the screen it slides onto.
#include <cmath>

#include "tools/art-gen/font.h"
#include "tools/art-gen/lettering.h"
#include "tools/art-gen/painters.h"
#include "tools/art-gen/palette.h"
#include "tools/art-gen/waves.h"

constexpr int kWidth = 560;
constexpr int kHeight = 112;
constexpr int kScale = 8;
constexpr int kLettersTop = 8;
constexpr const char* kTitleText = "ECHO MAZE";
constexpr double kPi = 3.14159265358979323846;

// One ping in the middle, its echoes fading out to both sides.
static double SonarTrace(double x, double centre) {
  double signal = 0.0;
  const double offsets[4] = {0.0, 78.0, 150.0, 214.0};
  const double amplitudes[4] = {1.0, 0.55, 0.3, 0.16};
  for (int k = 0; k < 4; ++k)
    for (int side = -1; side <= 1; side += 2) {
      if (k == 0 && side > 0) continue;
      const double u = x - (centre + side * offsets[k]);
      const double envelope = std::exp(-(u * u) / (2.0 * 7.0 * 7.0));
      signal += amplitudes[k] * envelope * std::sin(u * 0.55);
    }
  return signal;
}

static void PaintSonarTrace(Picture& picture, int baseline, int left, int right) {
  const double centre = (left + right) / 2.0;
  const double height = 10.0;
  double previous = baseline - height * SonarTrace(left, centre);
  for (int x = left; x < right; ++x) {
    const double y = baseline - height * SonarTrace(x + 0.5, centre);
    const double fade = std::sin(kPi * (x - left) / (right - left));  // the line dims toward its ends
    const int top = static_cast<int>(std::floor(std::fmin(previous, y)));
    const int bottom = static_cast<int>(std::ceil(std::fmax(previous, y)));
    for (int py = top - 1; py <= bottom; ++py) {
      const bool core = py >= top && py < bottom + (bottom == top ? 1 : 0);
      SetPixel(picture, x, py, Shade(kHullRamp, (core ? 0.85 : 0.45) * (0.35 + 0.65 * fade)));
    }
    previous = y;
  }
}

Picture PaintTitle() {
  Picture title = MakePicture(kWidth, kHeight, kBlack);
  const int textWidth = TextWidth(kTitleText, kScale);
  const int left = (kWidth - textWidth) / 2;
  const double middle = kLettersTop + kGlyphHeight * kScale / 2.0;
  PaintWaveFan(title, WaveFan{left + 20.0, middle, -1.0, 44.0, 16.0, 3, 2.6, 0.62, 0.85});
  PaintWaveFan(title, WaveFan{left + textWidth - 20.0, middle, 1.0, 44.0, 16.0, 3, 2.6, 0.62, 0.85});
  const LetteringStyle gold{kGoldRamp, 0.98, 0.40, 2, Shade(kGoldRamp, 0.02), 2, Shade(kSkyRamp, 0.22), 4};
  PaintLettering(title, kTitleText, left, kLettersTop, kScale, gold);
  PaintSonarTrace(title, kHeight - 18, left - 40, left + textWidth + 40);
  return title;
}
