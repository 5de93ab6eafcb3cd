// The text screen in the page: in text mode the canvas shows text memory
// (platform/common/text_memory.h) as the VGA text picture (720 x 400,
// platform/common/text_picture.h) at every refresh that changes what it shows
// (text, cursor, blink); the page also keeps its lines as text.
#include <cstring>

#include "machine/machine.h"
#include "platform/common/text_memory.h"
#include "platform/common/text_screen.h"
#include "platform/web/web_machine.h"
#include "shared/cp852.h"

namespace {

uint32_t picture[kTextPictureWidth * kTextPictureHeight];  // RGBA, as the canvas takes it
ShownTextPicture shown = {};

}  // namespace

void TextModeStart() {
  TextMemoryClear();
  shown.valid = false;
}

bool TextChangesWithTime() {
  return TextScreenChangesWithTime(MachineTextMemory(), TextMemoryCursor());
}

void TextShowIfChanged(int64_t refresh) {
  const uint8_t* text = MachineTextMemory();
  const bool textChanged = !shown.valid || std::memcmp(text, shown.text, kTextBytes) != 0;
  if (!UpdateTextPicture(text, TextMemoryCursor(), refresh, shown, picture)) return;
  for (uint32_t& pixel : picture) pixel = CanvasPixel(pixel);
  web_screen_picture(reinterpret_cast<const uint8_t*>(picture), kTextPictureWidth,
                     kTextPictureHeight, static_cast<double>(refresh));
  if (textChanged) web_screen_text(shown.text, kCp852ToUnicode);
}

