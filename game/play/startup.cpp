#include "game/play/startup.h"

#include <cstdio>
#include <cstring>

#include "game/assets/keyboard.h"
#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/palette.h"
#include "game/display/screen.h"
#include "game/play/beeper.h"
#include "game/play/game_state.h"
#include "game/play/placement.h"
#include "game/play/statistics.h"
#include "platform/machine.h"
#include "shared/config.h"
#include "shared/console.h"
#include "shared/retrace.h"

uint8_t loadStep;

namespace {

constexpr size_t kMemoryNeeded = 190000;
constexpr char kMemoryMessage[] = "ERROR 2: TOO SMALL OF MEMORY";
constexpr int kTitleSlot = 6;
constexpr int kLoadingSlot = 7;
constexpr int kPromptSlot = 8;
constexpr int kTileSlots = 6;  // floor, wall and the four marker images
constexpr int kStatisticsLineBytes = 96;

// Draws a picture centred across the screen with its top row at row y.
void DrawCentred(const Texture& image, int32_t y) {
  DrawImage(screen.width / 2 - TextureWidth(image) / 2, y, image);
}

void ShowTitleScreen() {
  LoadTitleImages();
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

void ShowLoadingScreen() {
  ClearBackBuffer();
  DrawCentred(textures[kTitleSlot], 20);
  DrawCentred(textures[kLoadingSlot], 171);
  FreeTitleImages();
  Present();
}

// The bar stays inside the screen whatever width the loading picture
// claims.
void PutBarPixel(int32_t x, int32_t y, uint8_t colour) {
  if (x < 0 || x >= screen.width || y < 0 || y >= screen.height) return;
  PutPixel(x, y, colour);
}

void WriteLine(const char* text) {
  ConsoleWrite(text);
  ConsoleNewLine();
}

}  // namespace

void ReadConfig() {
  ShowDiskMarker();
  ReadConfigFile("VESK.CFG");
}

void StartUp() {
  ReadConfig();
  SetVideoMode(gameConfig.modeNumber);
  loadStep = 0;
  LoadBitmap("tex10.bmp", markerImage, true);
  if (MachineLargestFreeBlock() < kMemoryNeeded) FatalError(kMemoryMessage);
  InstallKeyboard();
  AllocateBackBuffer();
  ClearBackBuffer();
  ShowTitleScreen();
  ShowLoadingScreen();
  LoadTileImages();
  LoadMaps();
  WaitRetrace();
  FadeToBlack();
  gameState.level = 0;
  PlaceStartAndExit(gameState.startX, gameState.startY, gameState.exitX, gameState.exitY, 0);
}

void AdvanceLoadingBar() {
  const int32_t x0 =
      loadStep * 35 + screen.width / 2 - TextureWidth(textures[kLoadingSlot]) / 2;
  // Six rows, the odd ones one pixel further right: a checkerboard of the two
  // reds.
  for (int32_t j = 0; j < 34; ++j) {
    const auto colour = static_cast<uint8_t>(196 + j % 2);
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

namespace {

[[noreturn]] void ShowFatalError(const char* message, const char* fileName) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", message);
  RestoreTextMode();
  ConsoleSetBackground(1);
  ConsoleSetForeground(7);
  for (int column = 0; column < kTextColumns; ++column) ConsoleWriteChar(' ');
  ConsoleGoto(40 - static_cast<int>(std::strlen(text)) / 2, 1);
  ConsoleWrite(text);
  char report[320];
  std::snprintf(report, sizeof report, "%s", text);
  if (fileName != nullptr) {
    // The blue row does not say which file; a player needs to know.
    ConsoleSetBackground(0);
    ConsoleGoto(1, 2);
    ConsoleWrite("Cannot open ");
    ConsoleWrite(fileName);
    ConsoleWrite(" in the game's directory.");
    std::snprintf(report, sizeof report, "%s (%s)", text, fileName);
  }
  MachineReportFailure(report);
  // Start-up did not get the game going: that is not a success.
  MachineEndProgram(1);
}

}  // namespace

void FatalError(const char* message) { ShowFatalError(message, nullptr); }

void FatalErrorForFile(const char* message, const char* fileName) {
  ShowFatalError(message, fileName);
}

void ShutDown() {
  SpeakerOff();
  ReleaseMaps();
  for (int slot = 0; slot < kTileSlots; ++slot) ReleaseTexture(textures[slot]);
  ReleaseBackBuffer();
  ReleaseTexture(markerImage);
  RestoreKeyboard();
  RestoreTextMode();
  ConsoleSetForeground(7);

  char line[kStatisticsLineBytes];
  WriteLine(kTitleBanner);
  FormatFramesLine(gameState.frameCount, line, sizeof line);
  WriteLine(line);
  FormatTimeLine(gameState.startTicks, gameState.endTicks, line, sizeof line);
  WriteLine(line);
  FormatRateLine(gameState.frameCount, gameState.startTicks, gameState.endTicks, line,
                 sizeof line);
  WriteLine(line);
  MachineEndProgram(0);
}
