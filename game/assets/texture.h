// The 8-bit palette images of the game and the loading of a picture file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kBitmapHeaderBytes = 1078;  // file header, info header, colour table
constexpr int32_t kMaxBitmapSide = 4096;
// The colour table in the header: 256 entries of blue, green, red, reserved.
constexpr int kColourTableOffset = 54;

// The texture slots: tex1.bmp is slot 0, and so on.
constexpr int kFloorSlot = 0;
constexpr int kWallSlot = 1;
constexpr int kMarkerSlot = 2;      // + direction: up, right, down, left
constexpr int kTileSlots = 6;       // floor, wall and the four marker images
constexpr int kFirstTitleSlot = 6;
constexpr int kTitleSlot = 6;
constexpr int kLoadingSlot = 7;
constexpr int kPromptSlot = 8;
constexpr int kTextureSlots = 9;

struct Texture {
  uint8_t header[kBitmapHeaderBytes];  // the file's first 1078 bytes as they are
  uint8_t* pixels;                     // width * height, top row first; null when empty
};

extern Texture textures[kTextureSlots];
extern Texture markerImage;  // the 8 x 8 disk-activity marker
constexpr char kMarkerFileName[] = "tex10.bmp";

int32_t TextureWidth(const Texture& texture);   // signed 32-bit at offset 18
int32_t TextureHeight(const Texture& texture);  // signed 32-bit at offset 22

// "tex1.bmp" for slot 0, and so on.
void TextureFileName(int slot, char* buffer, size_t bytes);

enum BitmapResult {
  kBitmapLoaded,
  kBitmapMissing,  // the file cannot be opened
  kBitmapBadSize,  // width or height below 1 or above kMaxBitmapSide
};

// Loads a picture file into texture. On kBitmapMissing and kBitmapBadSize the
// texture is unchanged. A file cut short stops the program with error 100.
BitmapResult LoadBitmapFile(const char* fileName, Texture& texture);
// The same, true when it loaded.
bool LoadBitmap(const char* fileName, Texture& texture);

void ReleaseTexture(Texture& texture);
// The pixels of the title slots go; their headers stay (the loading bar still
// needs slot 7's width).
void FreeTitleImages();
