#include "game/play/loading_screen.h"

#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "shared/retrace.h"

uint8_t loadStep;

namespace {

constexpr uint8_t kBarColour = 196;  // and the one after it

// Draws a picture centred across the screen with its top row at row y.
void DrawCentred(const Texture& image, int32_t y) {
  DrawImage(screen.width / 2 - TextureWidth(image) / 2, y, image);
}

// The bar stays inside the screen whatever width the loading picture
// claims.
void PutBarPixel(int32_t x, int32_t y, uint8_t colour) {
  if (x < 0 || x >= screen.width || y < 0 || y >= screen.height) return;
  PutPixel(x, y, colour);
}

}  // namespace

void ShowTitleScreen() {
  // The title slides down from 200 pixels above the top edge to row 20.
  for (int32_t v = -100; v <= 10; ++v) {
    ClearBackBuffer();
    DrawCentred(textures[kTitleSlot], 2 * v);
    WaitRetrace();
    Present();
  }
  DrawCentred(textures[kPromptSlot], 190);
  Present();
  WaitAnyKey();
}

void DrawLoadingScreen() {
  ClearBackBuffer();
  DrawCentred(textures[kTitleSlot], 20);
  DrawCentred(textures[kLoadingSlot], 171);
}

void SetLoadingBarColours() {
  SetDacWriteIndex(kBarColour);
  WriteDacColour(60, 0, 0);
  WriteDacColour(63, 0, 0);
}

void AdvanceLoadingBar() {
  const int32_t x0 =
      loadStep * 35 + screen.width / 2 - TextureWidth(textures[kLoadingSlot]) / 2;
  // Six rows, the odd ones one pixel further right: a checkerboard of the two
  // reds.
  for (int32_t j = 0; j < 34; ++j) {
    const auto colour = static_cast<uint8_t>(kBarColour + j % 2);
    PutBarPixel(x0 + 2 + j, 178, colour);
    PutBarPixel(x0 + 3 + j, 179, colour);
    PutBarPixel(x0 + 2 + j, 180, colour);
    PutBarPixel(x0 + 3 + j, 181, colour);
    PutBarPixel(x0 + 2 + j, 182, colour);
    PutBarPixel(x0 + 3 + j, 183, colour);
  }
  Present();
  ++loadStep;
}
