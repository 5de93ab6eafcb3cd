#include "tools/setup-sim/screen_dump.h"

#include "machine/machine.h"
#include "shared/cp852.h"

void WriteScreenDump(std::FILE* stream, const uint8_t* textMemory, const char* label) {
  std::fprintf(stream, "screen: %s\n", label);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      char bytes[4];
      char32_t shown = Cp852ToUnicode(textMemory[(row * kTextColumns + column) * 2]);
      int length = EncodeUtf8(shown, bytes);
      std::fwrite(bytes, 1, static_cast<size_t>(length), stream);
    }
    std::fputc('\n', stream);
  }
  std::fprintf(stream, "attributes:\n");
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      std::fprintf(stream, "%02X", textMemory[(row * kTextColumns + column) * 2 + 1]);
    }
    std::fputc('\n', stream);
  }
  std::fflush(stream);
}
