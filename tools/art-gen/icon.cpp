/*
 * Resamples the marker picture to RGB and writes it out as a set of PNG files and one C++ array.
 * WriteIcons drives everything: for each size it calls PaintIcon and hands the buffer straight to
 * a writer. Palette indices cannot be averaged, so the sampling works on the 8-bit components they
 * stand for.
 */
#include "tools/art-gen/icon.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/png_writer.h"

namespace {

constexpr int kSamples = 4;  // per pixel and axis

uint8_t Component8(uint8_t component6) { return StoredComponent(component6); }

bool WriteIconPng(const std::string& path, const std::vector<uint8_t>& rgb, int size,
                  std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bool written = WriteRgbPng(file, rgb.data(), size, size);
  // The close comes first in the condition so that it runs even when the PNG writer has failed.
  written = std::fclose(file) == 0 && written;
  if (!written) error = path + ": cannot write the icon";
  return written;
}

bool WriteWindowIcon(const std::string& path, const std::vector<uint8_t>& rgb, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::fprintf(file, "// Painted by art-gen: the game's icon, %d x %d RGB.\n", kWindowIconSize,
               kWindowIconSize);
  std::fprintf(file, "constexpr int kWindowIconSize = %d;\n", kWindowIconSize);
  std::fprintf(file, "constexpr unsigned char kWindowIcon[] = {");
  for (size_t i = 0; i < rgb.size(); ++i) {
    // Breaks the line before every sixteenth value, starting with the first. The comma after the
    // last value is legal in an initializer.
    std::fprintf(file, "%s%u,", i % 16 == 0 ? "\n" : "", rgb[i]);
  }
  std::fprintf(file, "\n};\n");
  bool written = std::fclose(file) == 0;
  if (!written) error = path + ": cannot write the window's icon";
  return written;
}

}  // namespace

std::vector<uint8_t> PaintIcon(const Picture& marker, const Palette& palette, int size) {
  // Each pixel averages kSamples x kSamples points of the picture, so whole
  // multiples stay crisp and the small sizes are smoothed rather than torn.
  std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Integer scaling from the sample grid to the picture. For a marker 32 wide and size 24
          // there are 96 samples across, so pixel 1 (samples 4 to 7) reads columns 1, 1, 2, 2 and
          // blends them. The last sample stays below marker.width, which PixelAt relies on as it
          // checks no bounds.
          const int px = ((x * kSamples + sx) * marker.width) / (size * kSamples);
          const int py = ((y * kSamples + sy) * marker.height) / (size * kSamples);
          const Colour6& colour = palette[PixelAt(marker, px, py)];
          sum[0] += Component8(colour.red);
          sum[1] += Component8(colour.green);
          sum[2] += Component8(colour.blue);
        }
      }
      for (int c = 0; c < 3; ++c) {
        // Adding half the sample count rounds to nearest. The largest sum is 16 * 255 = 4080, and
        // (4080 + 8) / 16 is 255, so the byte cannot overflow.
        rgb[(static_cast<size_t>(y) * size + x) * 3 + c] =
            static_cast<uint8_t>((sum[c] + kSamples * kSamples / 2) / (kSamples * kSamples));
      }
    }
  }
  return rgb;
}

// Stops at the first failure; icons already written stay in the directory.
bool WriteIcons(const std::string& directory, const Picture& marker, const Palette& palette,
                std::string& error) {
  for (int size : kIconSizes) {
    const std::string path = directory + "/echo-maze-" + std::to_string(size) + ".png";
    if (!WriteIconPng(path, PaintIcon(marker, palette, size), size, error)) return false;
  }
  return WriteWindowIcon(directory + "/window_icon.inc",
                         PaintIcon(marker, palette, kWindowIconSize), error);
}
