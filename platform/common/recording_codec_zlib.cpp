// The recording's codec on the native machines: zlib compresses and checks,
// nettle hashes.
#include <nettle/sha2.h>
#include <zlib.h>

#include "platform/common/recording_codec.h"

bool DeflateStream(const uint8_t* data, size_t size, int level, std::vector<uint8_t>& packed) {
  // compressBound gives zlib's worst case for this size, so the buffer cannot be too small;
  // compress2 then sets packedSize to the length used, and the second resize cuts packed to it.
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  packed.resize(packedSize);
  if (compress2(packed.data(), &packedSize, data, static_cast<uLong>(size), level) != Z_OK) {
    packed.clear();
    return false;
  }
  packed.resize(packedSize);
  return true;
}

bool InflateStream(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& body) {
  body.assign(expected, 0);
  uLongf unpacked = static_cast<uLongf>(expected);
  const int result = uncompress(body.data(), &unpacked, data, static_cast<uLong>(size));
  // A stream that unpacks to more than expected fails in uncompress for want of room, but a
  // shorter one still gives Z_OK, so the count is compared too.
  return result == Z_OK && unpacked == expected;
}

uint32_t Crc32Of(const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib's length is a uInt, so 2.5 GiB goes in as 1, 1 and 0.5 GiB.
  while (size > 0) {
    const uInt chunk = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
    crc = crc32(crc, data, chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

void Sha256Of(const uint8_t* data, size_t size, uint8_t digest[32]) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, size, data);
  sha256_digest(&context, 32, digest);
}
