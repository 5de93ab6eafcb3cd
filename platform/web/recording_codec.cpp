// The recording's codec in the page: zlib streams, the CRC-32 and SHA-256
// come from well-kept npm packages bundled into the site (pako, crc-32,
// js-sha256), through the glue in library.js.
#include "platform/common/recording_codec.h"

#include "platform/web/web_machine.h"

bool DeflateStream(const uint8_t* data, size_t size, int level, std::vector<uint8_t>& packed) {
  const int length = web_deflate(data, size, level);
  if (length < 0) {
    packed.clear();
    return false;
  }
  packed.resize(static_cast<size_t>(length));
  web_codec_take(packed.data());
  return true;
}

bool InflateStream(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& body) {
  body.assign(expected, 0);
  return web_inflate(data, size, body.data(), expected) == 1;
}

uint32_t Crc32Of(const uint8_t* data, size_t size) { return web_crc32(data, size); }

void Sha256Of(const uint8_t* data, size_t size, uint8_t digest[32]) {
  web_sha256(data, size, digest);
}
