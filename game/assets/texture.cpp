#include "game/assets/texture.h"

#include <cstdio>
#include <cstring>

#include "shared/files.h"
#include "shared/memory.h"

Texture textures[kTextureSlots] = {};
Texture markerImage = {};

namespace {

constexpr int kWidthOffset = 18;
constexpr int kHeightOffset = 22;

int32_t ReadInt32(const uint8_t* bytes) {
  uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                   uint32_t{bytes[3]} << 24;
  return static_cast<int32_t>(value);
}

bool SideAccepted(int32_t side) { return side >= 1 && side <= kMaxBitmapSide; }

}  // namespace

int32_t TextureWidth(const Texture& texture) { return ReadInt32(texture.header + kWidthOffset); }
int32_t TextureHeight(const Texture& texture) { return ReadInt32(texture.header + kHeightOffset); }

void TextureFileName(int slot, char* buffer, size_t bytes) {
  std::snprintf(buffer, bytes, "tex%d.bmp", slot + 1);
}

BitmapResult LoadBitmapFile(const char* fileName, Texture& texture) {
  InFile file;
  if (!OpenForReading(file, fileName)) return kBitmapMissing;

  uint8_t header[kBitmapHeaderBytes];
  ReadBytes(file, header, sizeof header);
  const int32_t width = ReadInt32(header + kWidthOffset);
  const int32_t height = ReadInt32(header + kHeightOffset);
  // The pixel block holds the whole picture. A side outside 1 to
  // kMaxBitmapSide is no picture the game can use (and a negative height would
  // be a top-down bitmap, which the game does not read): refuse it and leave
  // the texture as it was.
  if (!SideAccepted(width) || !SideAccepted(height)) {
    CloseInFile(file);
    return kBitmapBadSize;
  }

  // A file too short for the picture its header claims stops the program
  // with "read past end of file", as reading its rows would, but before a
  // block of up to 16 MB is taken for them.
  const size_t rowBytes = static_cast<size_t>(width);
  const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
  if (BytesFrom(file, kBitmapHeaderBytes) < static_cast<long long>(pixelBytes)) StopPastEnd(file);

  std::memcpy(texture.header, header, sizeof header);
  if (texture.pixels != nullptr) ReleaseBlock(texture.pixels);
  texture.pixels = static_cast<uint8_t*>(AllocateBlock(pixelBytes));

  // Rows are stored bottom-up and back to back, from byte 1078 whatever the
  // file header says; they are turned upright here, once.
  SeekTo(file, kBitmapHeaderBytes);
  for (int32_t r = 0; r < height; ++r) {
    ReadBytes(file, texture.pixels + static_cast<size_t>(height - 1 - r) * rowBytes, rowBytes);
  }
  CloseInFile(file);
  return kBitmapLoaded;
}

bool LoadBitmap(const char* fileName, Texture& texture) {
  return LoadBitmapFile(fileName, texture) == kBitmapLoaded;
}

void ReleaseTexture(Texture& texture) {
  if (texture.pixels != nullptr) ReleaseBlock(texture.pixels);
  texture.pixels = nullptr;
}

void FreeTitleImages() {
  for (int slot = kFirstTitleSlot; slot < kTextureSlots; ++slot) ReleaseTexture(textures[slot]);
}
