#include "setup/menu_texts.h"

#include <cstring>

#include "setup/static_screen.h"
#include "shared/console.h"
#include "shared/cp852.h"

bool TextToCp852(const char* utf8, char* out, size_t outBytes) {
  if (outBytes == 0) return false;
  bool complete = true;
  size_t length = 0;
  const char* p = utf8;
  while (*p != '\0' && length + 1 < outBytes) {
    char32_t character = 0;
    int taken = DecodeUtf8(p, character);
    int byte = -1;
    if (taken > 0) {
      byte = UnicodeToCp852(character);
      p += taken;
    } else {
      ++p;  // skip one byte of a malformed sequence
    }
    if (byte < 0) {
      complete = false;
      byte = '?';
    }
    out[length++] = static_cast<char>(byte);
  }
  if (*p != '\0') complete = false;
  out[length] = '\0';
  return complete;
}

void WriteText(const char* utf8) {
  char text[kMenuTextBytes];
  TextToCp852(utf8, text, sizeof text);
  ConsoleWrite(text);
}

void WriteCentred(const char* utf8, int row) {
  char text[kMenuTextBytes];
  TextToCp852(utf8, text, sizeof text);
  ConsoleGoto(kWindowCentre - static_cast<int>(std::strlen(text)) / 2, row);
  ConsoleWrite(text);
}
