// The display: the frame buffer through the DAC, or the text picture, onto
// the page's canvas at every refresh of an emulated 60 Hz display.
//
// Refreshes follow absolute deadlines from the moment the mode was set, not
// the monitor's rate, so a fast monitor does not make the game faster and the
// rate never drifts. The program's one thread reaches the display only at its
// wait points: there, when a refresh has come due since the picture was last
// shown, the frame buffer is shown as it stands; it is converted only when
// it or the DAC changed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/dac_colour.h"
#include "machine/machine.h"
#include "platform/common/dac.h"
#include "platform/web/web_machine.h"

namespace {

constexpr double kRefreshHz = 60;

Dac dac;
bool dacChanged = true;

int width = 0, height = 0;
bool graphics = false;
uint8_t* frameBuffer = nullptr;
uint8_t* shownFrame = nullptr;  // the frame as last shown
uint32_t* pixels = nullptr;     // RGBA, as the canvas takes them
uint32_t colours[256];

double refreshBase = 0;
int64_t refreshShown = -1;  // the last refresh whose picture was shown

char failure[128] = "";

int64_t RefreshIndex(double now) {
  return static_cast<int64_t>((now - refreshBase) * kRefreshHz / 1000.0);
}

double RefreshDeadline(int64_t index) {
  return refreshBase + static_cast<double>(index) * 1000.0 / kRefreshHz;
}

uint8_t* AllocateFrame(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  void* block = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
  if (block != nullptr) std::memset(block, 0, rounded == 0 ? 64 : rounded);
  return static_cast<uint8_t*>(block);
}

void UpdateColours() {
  for (int i = 0; i < 256; ++i) {
    colours[i] = CanvasPixel(DacEntryToRgb(dac.entries[i][0], dac.entries[i][1], dac.entries[i][2]));
  }
}

void ShowPicture(int64_t refresh) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const bool frameChanged = std::memcmp(frameBuffer, shownFrame, count) != 0;
  if (!frameChanged && !dacChanged) {
    web_screen_picture(nullptr, width, height, static_cast<double>(refresh));
    return;
  }
  if (dacChanged) UpdateColours();
  dacChanged = false;
  std::memcpy(shownFrame, frameBuffer, count);
  for (size_t i = 0; i < count; ++i) pixels[i] = colours[shownFrame[i]];
  web_screen_picture(reinterpret_cast<const uint8_t*>(pixels), width, height,
                     static_cast<double>(refresh));
}

}  // namespace

void DisplayStart() {
  DacReset(dac);
  refreshBase = NowMs();
  web_screen_mode(0, 0);
}

bool DisplayInGraphics() { return graphics; }

void DisplayRefreshIfDue() {
  int64_t index = RefreshIndex(NowMs());
  if (index <= refreshShown) return;
  refreshShown = index;
  if (graphics) {
    ShowPicture(index);
  } else {
    TextShowIfChanged(index);
  }
}

int64_t DisplayRefreshNow() { return RefreshIndex(NowMs()); }

double DisplayNextRefreshMs() { return RefreshDeadline(RefreshIndex(NowMs()) + 1); }

bool MachineSetGraphicsMode(int32_t modeWidth, int32_t modeHeight) {
  failure[0] = '\0';
  if (modeWidth <= 0 || modeHeight <= 0 || modeWidth > 4096 || modeHeight > 4096) {
    std::snprintf(failure, sizeof failure, "no such mode");
    return false;
  }
  std::free(frameBuffer);
  std::free(shownFrame);
  std::free(pixels);
  width = modeWidth;
  height = modeHeight;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  frameBuffer = AllocateFrame(count);
  shownFrame = AllocateFrame(count);
  pixels = reinterpret_cast<uint32_t*>(AllocateFrame(count * 4));
  if (frameBuffer == nullptr || shownFrame == nullptr || pixels == nullptr) {
    std::snprintf(failure, sizeof failure, "out of memory");
    graphics = false;
    return false;
  }
  graphics = true;
  web_screen_mode(width, height);
  dacChanged = true;
  // The first picture differs from the cleared frame it is compared with.
  shownFrame[0] = 1;
  refreshBase = NowMs();
  refreshShown = 0;
  ShowPicture(0);
  return true;
}

const char* MachineFailureReason() { return failure; }

uint8_t* MachineFrameBuffer() { return frameBuffer; }

void MachineSetTextMode() {
  graphics = false;
  TextModeStart();
  web_screen_mode(0, 0);
  TextShowIfChanged(RefreshIndex(NowMs()));
}

void MachineDacWriteIndex(uint8_t index) { DacSetWriteIndex(dac, index); }
void MachineDacReadIndex(uint8_t index) { DacSetReadIndex(dac, index); }
void MachineDacWriteData(uint8_t value) {
  DacWrite(dac, value);
  dacChanged = true;
}
uint8_t MachineDacReadData() { return DacRead(dac); }
