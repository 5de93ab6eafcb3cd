// LoadBitmap on any bytes: the file is loaded into a fresh Texture without and
// with its colour table, then released. A file too short for the picture its
// header claims must stop with error 100; a loaded picture must hold the
// file's rows turned upright, and the palette the colour table's entries.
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

// One load; returns what it did so that both loads can be compared.
int LoadOnce(const uint8_t* data, size_t size, bool colourTable) {
  Texture texture{};
  int outcome;
  try {
    BitmapResult result = LoadBitmapFile(kName, texture);
    if (result == kBitmapLoaded && colourTable) LoadColourTable(texture);
    outcome = result;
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
      if (colourTable) CheckPalette(data);
    } else if (result == kBitmapMissing) {
      FuzzFail("existing file reported missing", 0);
    } else if (texture.pixels != nullptr) {
      FuzzFail("refused picture left pixels", 0);
    }
  } catch (const SimProgramEnded& end) {
    // A picture that ends too early: read past end of file, and nothing else.
    if (end.code != 100) FuzzFail("unexpected run-time error", end.code);
    FuzzCloseStrayFile(kName);
    outcome = 100;
  }
  ReleaseTexture(texture);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  SimReset();
  FuzzWriteFile(kName, data, size);
  const int plain = LoadOnce(data, size, false);
  const int withTable = LoadOnce(data, size, true);
  if (plain != withTable) FuzzFail("the colour table changed the outcome", plain);
  return 0;
}
