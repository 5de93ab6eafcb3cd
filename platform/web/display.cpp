// The display: the frame buffer through the DAC, or the text picture, onto
// the page's canvas at every refresh of an emulated 60 Hz display.
//
// Refreshes follow absolute deadlines from the moment the mode was set, not
// the monitor's rate, so a fast monitor does not make the game faster and the
// rate never drifts. The program's one thread reaches the display only at its
// wait points: there, when a refresh has come due since the picture was last
// shown, the frame buffer is shown as it stands; it is converted only when
// it or the DAC changed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/dac_colour.h"
#include "machine/machine.h"
#include "machine/refresh.h"
#include "platform/common/dac.h"
#include "platform/common/frame_memory.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

namespace {


Dac dac;
bool dacChanged = true;

int width = 0, height = 0;
bool graphics = false;
uint8_t* frameBuffer = nullptr;
uint8_t* shownFrame = nullptr;  // the frame as last shown
uint32_t* pixels = nullptr;     // RGBA, as the canvas takes them
uint32_t colours[256];

RefreshTimeline refreshes = {0, 1000000};  // on the page's clock, in microseconds
int64_t refreshShown = -1;  // the last refresh whose picture was shown

char failure[128] = "";

int64_t NowUs() { return static_cast<int64_t>(std::floor(NowMs() * 1000.0)); }

int64_t RefreshNow() { return RefreshIndex(refreshes, NowUs()); }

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
  refreshes.start = NowUs();
  web_screen_mode(0, 0);
}

bool DisplayInGraphics() { return graphics; }

void DisplayRefreshIfDue() {
  int64_t index = RefreshNow();
  if (index <= refreshShown) return;
  refreshShown = index;
  if (graphics) {
    ShowPicture(index);
  } else {
    TextShowIfChanged(index);
  }
}

int64_t DisplayRefreshNow() { return RefreshNow(); }

double DisplayNextRefreshMs() {
  return static_cast<double>(RefreshDeadline(refreshes, RefreshNow() + 1)) / 1000.0;
}

namespace {

bool SetGraphicsModeHere(int32_t modeWidth, int32_t modeHeight) {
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
  refreshes.start = NowUs();
  refreshShown = 0;
  ShowPicture(0);
  return true;
}

}  // namespace

// The mode's result goes through the tape; a replay sets the recorded one.
bool MachineSetGraphicsMode(int32_t modeWidth, int32_t modeHeight) {
  if (!TapeReplaying()) {
    const bool result = SetGraphicsModeHere(modeWidth, modeHeight);
    return TapeGraphicsMode(modeWidth, modeHeight, result, failure);
  }
  if (!TapeReplayGraphicsMode(modeWidth, modeHeight)) {
    std::snprintf(failure, sizeof failure, "%s", TapeModeReason());
    return false;
  }
  return SetGraphicsModeHere(modeWidth, modeHeight);
}

const char* MachineFailureReason() { return failure; }

uint8_t* MachineFrameBuffer() { return frameBuffer; }

void MachineSetTextMode() {
  graphics = false;
  TextModeStart();
  web_screen_mode(0, 0);
  TextShowIfChanged(RefreshNow());
}

void MachineDacWriteIndex(uint8_t index) { DacSetWriteIndex(dac, index); }
void MachineDacReadIndex(uint8_t index) { DacSetReadIndex(dac, index); }
void MachineDacWriteData(uint8_t value) {
  DacWrite(dac, value);
  dacChanged = true;
}
uint8_t MachineDacReadData() { return DacRead(dac); }
