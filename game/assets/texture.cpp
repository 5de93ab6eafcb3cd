#include "game/assets/texture.h"

#include <cstdio>
#include <cstring>

#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/play/startup.h"
#include "shared/files.h"
#include "shared/run_time_error.h"

Texture textures[kTextureSlots] = {};
Texture markerImage = {};

namespace {

constexpr int kWidthOffset = 18;
constexpr int kHeightOffset = 22;
constexpr int kColourTableOffset = 54;  // 256 entries of blue, green, red, reserved
constexpr int kTileSlots = 6;           // floor, wall, four marker images
constexpr int kFirstTitleSlot = 6;

int32_t ReadInt32(const uint8_t* bytes) {
  uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                   uint32_t{bytes[3]} << 24;
  return static_cast<int32_t>(value);
}

bool SideAccepted(int32_t side) { return side >= 1 && side <= kMaxBitmapSide; }

// "tex1.bmp" for slot 0, and so on.
void TextureFileName(int slot, char* buffer, size_t bytes) {
  std::snprintf(buffer, bytes, "tex%d.bmp", slot + 1);
}

void LoadColourTable(const uint8_t* header) {
  SetDacWriteIndex(0);
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = header + kColourTableOffset + 4 * i;
    WriteDacColour(static_cast<uint8_t>(entry[2] / 4), static_cast<uint8_t>(entry[1] / 4),
                   static_cast<uint8_t>(entry[0] / 4));
  }
}

}  // namespace

int32_t TextureWidth(const Texture& texture) { return ReadInt32(texture.header + kWidthOffset); }
int32_t TextureHeight(const Texture& texture) { return ReadInt32(texture.header + kHeightOffset); }

BitmapResult LoadBitmapFile(const char* fileName, Texture& texture, bool loadColourTable) {
  InFile file;
  if (!OpenForReading(file, fileName)) return kBitmapMissing;

  uint8_t header[kBitmapHeaderBytes];
  ReadBytes(file, header, sizeof header);
  const int32_t width = ReadInt32(header + kWidthOffset);
  const int32_t height = ReadInt32(header + kHeightOffset);
  // The pixel block holds the whole picture. A side outside 1 to
  // kMaxBitmapSide is no picture the game can use (and a negative height would
  // be a top-down bitmap, which the game does not read): refuse it and leave
  // the texture and the palette as they were.
  if (!SideAccepted(width) || !SideAccepted(height)) {
    CloseInFile(file);
    return kBitmapBadSize;
  }

  std::memcpy(texture.header, header, sizeof header);
  if (texture.pixels != nullptr) ReleaseBlock(texture.pixels);
  const size_t rowBytes = static_cast<size_t>(width);
  texture.pixels = static_cast<uint8_t*>(AllocateBlock(rowBytes * static_cast<size_t>(height)));

  // Rows are stored bottom-up and back to back, from byte 1078 whatever the
  // file header says; they are turned upright here, once.
  SeekTo(file, kBitmapHeaderBytes);
  for (int32_t r = 0; r < height; ++r) {
    ReadBytes(file, texture.pixels + static_cast<size_t>(height - 1 - r) * rowBytes, rowBytes);
  }

  if (loadColourTable) LoadColourTable(texture.header);
  CloseInFile(file);
  return kBitmapLoaded;
}

bool LoadBitmap(const char* fileName, Texture& texture, bool loadColourTable) {
  return LoadBitmapFile(fileName, texture, loadColourTable) == kBitmapLoaded;
}

void LoadTileImages() {
  // The two reds of the loading bar.
  SetDacWriteIndex(196);
  WriteDacColour(60, 0, 0);
  WriteDacColour(63, 0, 0);

  for (int slot = 0; slot < kTileSlots; ++slot) {
    char name[16];
    TextureFileName(slot, name, sizeof name);
    BitmapResult result = LoadBitmapFile(name, textures[slot], false);
    if (result == kBitmapMissing) FatalErrorForFile("ERROR 1: FILE NOT FOUND", name);
    if (result == kBitmapBadSize) {
      char message[64];
      std::snprintf(message, sizeof message, "ERROR 3: BAD PICTURE %s", name);
      FatalError(message);
    }
    AdvanceLoadingBar();
  }
}

void LoadTitleImages() {
  ShowDiskMarker();
  // A missing or unusable title picture leaves its slot empty; the screens
  // simply lack it.
  for (int slot = kFirstTitleSlot; slot < kTextureSlots; ++slot) {
    char name[16];
    TextureFileName(slot, name, sizeof name);
    LoadBitmapFile(name, textures[slot], false);
  }
}

void FreeTitleImages() {
  // The headers stay: the loading bar still needs slot 7's width.
  for (int slot = kFirstTitleSlot; slot < kTextureSlots; ++slot) {
    if (textures[slot].pixels != nullptr) ReleaseBlock(textures[slot].pixels);
    textures[slot].pixels = nullptr;
  }
}

void ReleaseTexture(Texture& texture) {
  if (texture.pixels != nullptr) ReleaseBlock(texture.pixels);
  texture.pixels = nullptr;
}
