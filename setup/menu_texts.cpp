#include "setup/menu_texts.h"

#include "shared/cp852.h"

const char* const kMenuTextsUtf8[kMenuTextCount] = {
    "Echo Maze - ustawienia",
    "Częstotliwość dźwięku (w hz):",
    "Odstępy między dźwiękami:",
    "Generuj nowe mapy",
    "Wybierz rozdzielczość",
    "Zakończ i nie zapisuj",
    "Zakończ i zapisz",
    "Bardzo łatwy",
    "Łatwy",
    "Średni",
    "Trudny",
    "Bardzo trudny",
    "640X400",
    "640X480",
    "800X600",
    "1024X768",
    "1280X1024",
    "Wybierz rozdzielczość ekranu:",
};

char MenuTexts[kMenuTextCount][kMenuTextBytes];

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

void PrepareMenuTexts() {
  for (int index = 0; index < kMenuTextCount; ++index) {
    TextToCp852(kMenuTextsUtf8[index], MenuTexts[index], kMenuTextBytes);
  }
}
