// LoadBitmap on any bytes: the file is loaded into a fresh Texture, its
// colour table put into the palette, and the picture released. A file too
// short for the picture its header claims must stop with error 100; a loaded
// picture must hold the file's rows turned upright, and the palette the
// colour table's entries.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/assets/texture.h"
#include "game/display/palette.h"
#include "platform/sim/sim_machine.h"

namespace {

constexpr char kName[] = "tex1.bmp";

int32_t Int32At(const uint8_t* bytes) {
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                              uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

void CheckPixels(const Texture& texture, const uint8_t* data) {
  const int32_t width = TextureWidth(texture);
  const int32_t height = TextureHeight(texture);
  if (texture.pixels == nullptr) FuzzFail("loaded picture without pixels", 0);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* fileRow = data + kBitmapHeaderBytes + static_cast<size_t>(r) * width;
    const uint8_t* imageRow = texture.pixels + static_cast<size_t>(height - 1 - r) * width;
    if (std::memcmp(fileRow, imageRow, static_cast<size_t>(width)) != 0) {
      FuzzFail("picture row differs from the file", r);
    }
  }
}

void CheckPalette(const uint8_t* data) {
  const Dac& dac = SimDac();
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = data + 54 + 4 * i;
    if (dac.entries[i][0] != entry[2] / 4 || dac.entries[i][1] != entry[1] / 4 ||
        dac.entries[i][2] != entry[0] / 4) {
      FuzzFail("palette entry differs from the colour table", i);
    }
  }
}

// One load, then the colour table of a loaded picture into the palette.
void LoadOnce(const uint8_t* data, size_t size) {
  Texture texture{};
  try {
    BitmapResult result = LoadBitmapFile(kName, texture);
    if (result == kBitmapLoaded) {
      const int32_t width = Int32At(data + 18);
      const int32_t height = Int32At(data + 22);
      if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        FuzzFail("picture of a refused size loaded", width);
      }
      const size_t needed = kBitmapHeaderBytes + static_cast<size_t>(width) * height;
      if (size < needed) FuzzFail("short file loaded without a stop", static_cast<long>(size));
      if (std::memcmp(texture.header, data, kBitmapHeaderBytes) != 0) {
        FuzzFail("header differs from the file", 0);
      }
      CheckPixels(texture, data);
      LoadColourTable(texture);
      CheckPalette(data);
    } else if (result == kBitmapMissing) {
      FuzzFail("existing file reported missing", 0);
    } else if (texture.pixels != nullptr) {
      FuzzFail("refused picture left pixels", 0);
    }
  } catch (const SimProgramEnded& end) {
    // A picture that ends too early: read past end of file, and nothing else.
    if (end.code != 100) FuzzFail("unexpected run-time error", end.code);
  }
  ReleaseTexture(texture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  SimReset();
  FuzzPutInput(kName, data, size);
  LoadOnce(data, size);
  return 0;
}
