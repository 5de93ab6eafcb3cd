// The recording's compression and checksums: one zlib stream for the events,
// the CRC-32 at the file's end and the SHA-256 of the pictures. Each build
// links one filling of these: zlib and nettle on the native machines
// (recording_codec_zlib.cpp), the page's npm packages through its glue in
// the browser (platform/web/recording_codec.cpp). Either writes and reads
// the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes as one zlib stream at this level (0 to 9); false on failure.
bool DeflateStream(const uint8_t* data, size_t size, int level, std::vector<uint8_t>& packed);
// One zlib stream inflated; true only when it is whole and gives exactly
// expected bytes, which are then in body.
bool InflateStream(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& body);
// zlib's CRC-32 of the bytes.
uint32_t Crc32Of(const uint8_t* data, size_t size);
void Sha256Of(const uint8_t* data, size_t size, uint8_t digest[32]);
