/*
 * Builds a whole bitmap in memory and then puts it on disk by way of a temporary neighbour.
 * WriteBitmap checks the dimensions before EncodeBitmap runs, because the encoder adds no row
 * padding. The encoder appends fields strictly in file order, so their sizes must add up to
 * kBitmapPixelOffset.
 */
#include "tools/art-gen/bmp_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Shifting makes the result independent of the host's byte order: 1078 (0x436) in 4 bytes becomes
// 36 04 00 00. A size above 4 would shift past the 32-bit value.
static void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The offset comes from a 14-byte file header, the 40-byte info header and 256 table entries of 4
// bytes: 14 + 40 + 1024 = 1078.
static std::vector<uint8_t> EncodeBitmap(const Picture& picture, const Palette& palette) {
  const uint32_t pixelBytes = static_cast<uint32_t>(picture.width) * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> bytes;
  bytes.reserve(kBitmapPixelOffset + pixelBytes);
  bytes.push_back('B');
  bytes.push_back('M');
  PutLittle(bytes, kBitmapPixelOffset + pixelBytes, 4);  // file size
  PutLittle(bytes, 0, 4);                                // two reserved words
  PutLittle(bytes, kBitmapPixelOffset, 4);               // offset of the pixels
  PutLittle(bytes, 40, 4);                               // info header size
  PutLittle(bytes, static_cast<uint32_t>(picture.width), 4);
  PutLittle(bytes, static_cast<uint32_t>(picture.height), 4);  // positive: bottom-up
  PutLittle(bytes, 1, 2);                                      // planes
  PutLittle(bytes, 8, 2);                                      // bits per pixel
  PutLittle(bytes, 0, 4);                                      // no compression
  PutLittle(bytes, pixelBytes, 4);
  PutLittle(bytes, 2835, 4);  // 72 dots per inch, both ways
  PutLittle(bytes, 2835, 4);
  PutLittle(bytes, 256, 4);  // colours used
  PutLittle(bytes, 0, 4);    // all of them important
  // Table entries are stored blue first, with a zero fourth byte.
  for (const Colour6& colour : palette) {
    bytes.push_back(StoredComponent(colour.blue));
    bytes.push_back(StoredComponent(colour.green));
    bytes.push_back(StoredComponent(colour.red));
    bytes.push_back(0);
  }
  for (int y = picture.height - 1; y >= 0; --y)
    for (int x = 0; x < picture.width; ++x) bytes.push_back(PixelAt(picture, x, y));
  return bytes;
}

bool WriteBitmap(const std::string& path, const Picture& picture, const Palette& palette, std::string& error) {
  // The game reads rows back to back, so a padded row would shear the picture.
  if (picture.width < 1 || picture.height < 1 || picture.width % 4 != 0) {
    error = path + ": width must be a positive multiple of 4";
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeBitmap(picture, palette);
  const std::string temporary = path + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once because fclose may overwrite errno. The message below uses this copy if the
  // write failed, and the newer errno if only the close did.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
  // after a complete fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = temporary + ": " + std::strerror(written ? errno : writeErrno);
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
