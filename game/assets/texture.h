// The 8-bit palette images of the game.
#pragma once

#include <cstdint>

constexpr int kBitmapHeaderBytes = 1078;  // file header, info header, colour table
constexpr int kTextureSlots = 9;
constexpr int32_t kMaxBitmapSide = 4096;

struct Texture {
  uint8_t header[kBitmapHeaderBytes];  // the file's first 1078 bytes as they are
  uint8_t* pixels;                     // width * height, top row first; null when empty
};

// 0 floor, 1 wall, 2-5 marker up/right/down/left, 6 title, 7 loading, 8 prompt.
extern Texture textures[kTextureSlots];
extern Texture markerImage;  // the 8 x 8 disk-activity marker

int32_t TextureWidth(const Texture& texture);   // signed 32-bit at offset 18
int32_t TextureHeight(const Texture& texture);  // signed 32-bit at offset 22

// Returns false, changing nothing, when the file cannot be opened.
bool LoadBitmap(const char* fileName, Texture& texture, bool loadColourTable);

enum BitmapResult {
  kBitmapLoaded,
  kBitmapMissing,  // the file cannot be opened
  kBitmapBadSize,  // width or height below 1 or above kMaxBitmapSide
};

// LoadBitmap with the reason it did not load. On kBitmapMissing and
// kBitmapBadSize the texture and the palette are unchanged.
BitmapResult LoadBitmapFile(const char* fileName, Texture& texture, bool loadColourTable);
void LoadTileImages();
void LoadTitleImages();
void FreeTitleImages();
void ReleaseTexture(Texture& texture);
