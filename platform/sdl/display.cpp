// The display: a window that shows the frame buffer through the DAC at every
// refresh of an emulated 60 Hz display.
//
// Refreshes follow absolute deadlines from the moment the mode was set, so
// the rate never drifts, whatever the monitor does. The program's one thread
// reaches the display only at its wait points: there, when a refresh has
// come due since the picture was last shown, the frame buffer is shown as it
// stands. Only what changed is converted: the DAC's colours are looked up
// anew when the DAC was written, and only the band of rows that differs from
// the picture shown last is converted and sent to the window; the conversion
// also writes those rows into the picture as shown, for the next compare.
//
// By default the picture goes to the window's own surface (MIT-SHM on X11)
// through the machine's own nearest-neighbour scaler, which costs a few per
// cent of a core. ECHO_MAZE_VIDEO=renderer uses SDL's default renderer with a
// streaming texture instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/dac_colour.h"
#include "machine/machine.h"
#include "machine/refresh.h"
#include "platform/common/dac.h"
#include "platform/common/frame_changes.h"
#include "platform/common/frame_convert.h"
#include "platform/common/frame_memory.h"
#include "platform/common/text_memory.h"
#include "platform/sdl/pulse_place.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/sdl/window_size.h"
#include "platform/sdl/window_surface.h"

namespace {


Dac dac;
uint32_t dacWrites = 0;       // bumped by every write to the DAC
uint32_t dacWritesShown = ~0u;

int width = 0, height = 0;
uint8_t* frameBuffer = nullptr;
uint8_t* shownFrame = nullptr;  // the frame as last shown, kept by the conversion
uint8_t shownDac[256][3];       // the DAC as last shown
ColourTable* table = nullptr;  // allocated with the first graphics mode
PixelLayout tableLayout = {-1, -1, -1, 0};

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_Surface* shadow = nullptr;  // for window surfaces that are not 32-bit
// The picture at 1x where even 1x does not fit the window: it is shrunk
// from here smoothly (linear filtering), never by dropping lines.
SDL_Surface* unshrunk = nullptr;
bool hidden = false;
bool redrawAll = true;          // the window lost its picture (new, resized, exposed)
int layoutWidth = -1, layoutHeight = -1;
ScaleLayout layout = {};
int* columnMap = nullptr;

bool pulseShown = false;        // the visual click's pulse is in the window
bool noticeShown = false;       // the notice (notice.cpp) is in the window
SDL_Texture* noticeTexture = nullptr;  // the notice's text, for the renderer

RefreshTimeline refreshes;      // on the monotonic clock, in nanoseconds
int64_t refreshShown = -1;      // the last refresh whose picture was shown

char failure[512] = "";

void KeepFailure(const char* what) {
  std::snprintf(failure, sizeof failure, "%s: %s", what, SDL_GetError());
}

// A 32-bit format with 8-bit channels, which the converter writes directly.
bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
  return a.redShift == b.redShift && a.greenShift == b.greenShift &&
         a.blueShift == b.blueShift && a.alwaysSet == b.alwaysSet;
}

// The window's size for a mode (window_size.h), within the desktop's usable
// area.
WindowSize WindowSizeFor(int modeWidth, int modeHeight) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable.w = usable.h = 0;
  }
  return WindowSizeForMode(modeWidth, modeHeight, StartScale(), CurrentSettings(), usable.w,
                           usable.h);
}

// The size the window was opened at: a size other than it is the player's.
WindowSize openedSize = {0, 0};

// The window while the graphics mode draws in it (window.cpp owns it).
SDL_Window* GraphicsWindow() { return WindowFor(WindowUse::kGraphics); }

// The visual click's pulse is due now, and whether the window shows it.
bool PulseDue() { return RunVisualClicks() && SpeakerSounding(); }

bool WantRenderer() {
  const char* video = std::getenv("ECHO_MAZE_VIDEO");
  return video != nullptr && std::strcmp(video, "renderer") == 0;
}

bool OpenRenderer() {
  Uint32 flags = 0;
  SDL_DisplayMode mode;
  // Wait for the monitor's vertical blank only where it keeps our pace.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 59 &&
      mode.refresh_rate <= 61) {
    flags |= SDL_RENDERER_PRESENTVSYNC;
  }
  renderer = SDL_CreateRenderer(GraphicsWindow(), -1, flags);
  if (renderer == nullptr) {
    KeepFailure("cannot draw into the window");
    return false;
  }
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              width, height);
  if (texture == nullptr) {
    KeepFailure("cannot make the display's texture");
    return false;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return true;
}

void UpdateTable(const PixelLayout& pixelLayout, bool& allRows) {
  if (dacWrites == dacWritesShown && SameLayout(pixelLayout, tableLayout)) return;
  dacWritesShown = dacWrites;
  uint32_t fresh[256];
  BuildColourTable(dac, pixelLayout, fresh);
  if (!SameLayout(pixelLayout, tableLayout) ||
      std::memcmp(fresh, table->single, sizeof fresh) != 0) {
    std::memcpy(table->single, fresh, sizeof fresh);
    BuildLookupTables(*table);
    tableLayout = pixelLayout;
    allRows = true;
  }
  std::memcpy(shownDac, dac.entries, sizeof shownDac);
}

// What one showing converts: rows first to last of source, kept in keep
// (null when source is the picture as shown).
struct Band {
  const uint8_t* source;
  uint8_t* keep;
  int first, last;
};

Band AllRowsOf(const uint8_t* source, uint8_t* keep) { return {source, keep, 0, height - 1}; }

// The band of a source of sourceRows rows, into pixels at place.
void ConvertBand(const Band& band, int sourceRows, const ScaleLayout& place, const int* columns,
                 uint8_t* pixels, size_t pitch) {
  const Lookup lookup = ChooseLookup(band.source, width, band.first, band.last);
  ConvertRows(band.source, width, sourceRows, band.first, band.last, *table, lookup, place, columns,
              pixels, pitch, band.keep);
}

// band.last < band.first: nothing changed.
void ShowOnRenderer(Band band) {
  const bool pulse = PulseDue();
  const bool notice = NoticeDue();
  if (band.last < band.first && pulse == pulseShown && notice == noticeShown) return;
  SDL_Rect rows = {0, band.first, width, band.last - band.first + 1};
  void* pixels;
  int pitch;
  if (band.last >= band.first && SDL_LockTexture(texture, &rows, &pixels, &pitch) == 0) {
    // The locked lines are the band's rows alone.
    const size_t at = static_cast<size_t>(band.first) * width;
    Band lines = {band.source + at, band.keep == nullptr ? nullptr : band.keep + at, 0, rows.h - 1};
    ConvertBand(lines, rows.h, {0, 0, width, rows.h, 1}, nullptr, static_cast<uint8_t*>(pixels),
                static_cast<size_t>(pitch));
    SDL_UnlockTexture(texture);
  }
  int outWidth, outHeight;
  if (SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight) != 0) return;
  ScaleLayout place = ComputeScaleLayout(width, height, outWidth, outHeight);
  SDL_Rect target = {place.x, place.y, place.width, place.height};
  // Whole steps pixel for pixel; a picture shrunk below 1x smoothly.
  SDL_SetTextureScaleMode(texture, place.scale == 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  noticeShown = notice;
  SDL_Rect noticePlace;
  if (notice && NoticePlace(place, outWidth, outHeight, noticePlace)) {
    if (noticeTexture == nullptr && NoticePicture() != nullptr) {
      noticeTexture = SDL_CreateTextureFromSurface(renderer, NoticePicture());
    }
    if (noticeTexture != nullptr) SDL_RenderCopy(renderer, noticeTexture, nullptr, &noticePlace);
  }
  pulseShown = pulse;
  if (pulse) {
    SDL_Rect rects[4];
    SDL_SetRenderDrawColor(renderer, kPulseRed, kPulseGreen, kPulseBlue, 255);
    SDL_RenderFillRects(renderer, rects, PulseRects(place, outWidth, outHeight, rects));
  }
  SDL_RenderPresent(renderer);
}

// band.last < band.first: nothing changed.
void ShowOnSurface(Band band) {
  SDL_Window* window = GraphicsWindow();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  if (surface->w != layoutWidth || surface->h != layoutHeight) {
    layoutWidth = surface->w;
    layoutHeight = surface->h;
    layout = ComputeScaleLayout(width, height, layoutWidth, layoutHeight);
    std::free(columnMap);
    columnMap = static_cast<int*>(std::malloc(sizeof(int) * (layout.width > 0 ? layout.width : 1)));
    if (columnMap == nullptr) return;
    BuildColumnMap(layout, width, columnMap);
    if (shadow != nullptr) SDL_FreeSurface(shadow);
    if (unshrunk != nullptr) SDL_FreeSurface(unshrunk);
    shadow = nullptr;
    unshrunk = nullptr;
    redrawAll = true;
  }
  // The visual click's pulse: drawn over the window after the picture; where
  // it lies over the picture (the corner lamp), the rows under it are shown
  // again when it goes.
  const bool pulse = PulseDue();
  const bool pulseTurned = pulse != pulseShown;
  SDL_Rect pulses[4];
  const int pulseCount = PulseRects(layout, surface->w, surface->h, pulses);
  int underFirst, underLast;
  if (pulseTurned && !pulse &&
      PictureRowsUnder(layout, height, pulses, pulseCount, underFirst, underLast)) {
    const bool empty = band.last < band.first;
    band.first = !empty && band.first < underFirst ? band.first : underFirst;
    band.last = !empty && band.last > underLast ? band.last : underLast;
  }
  // The notice coming or going: everything is drawn anew, with it or not.
  const bool notice = NoticeDue();
  if (notice != noticeShown) redrawAll = true;
  if (redrawAll) band = AllRowsOf(band.source, band.keep);
  if (band.last < band.first && !pulseTurned) return;
  SDL_Rect rects[6];
  int count = 0;
  if (pulseTurned && !pulse && !redrawAll) {
    SDL_FillRects(surface, pulses, pulseCount, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (band.last >= band.first) {
    // A redraw of everything paints the letterbox black first.
    SDL_Surface* target = BeginSurfaceDrawing(surface, shadow, redrawAll);
    if (target == nullptr) return;
    const bool shrunk = layout.scale == 0;
    if (shrunk && unshrunk == nullptr) {
      unshrunk = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, target->format->format);
    }
    if (shrunk && unshrunk != nullptr) {
      ConvertBand(band, height, {0, 0, width, height, 1}, nullptr,
                  static_cast<uint8_t*>(unshrunk->pixels), static_cast<size_t>(unshrunk->pitch));
      SDL_Rect place = {layout.x, layout.y, layout.width, layout.height};
      SDL_SoftStretchLinear(unshrunk, nullptr, target, &place);
    } else {
      ConvertBand(band, height, layout, columnMap, static_cast<uint8_t*>(target->pixels),
                  static_cast<size_t>(target->pitch));
    }

    SDL_Rect sent = {0, 0, surface->w, surface->h};
    if (shrunk && !redrawAll) {
      // Filtering spreads a row over its neighbours: the whole picture goes.
      sent = {layout.x, layout.y, layout.width, layout.height};
    } else if (!redrawAll) {
      int top, bottom;
      OutputRowsOf(layout, height, band.first, band.last, top, bottom);
      sent = {layout.x, layout.y + top, layout.width, bottom - top + 1};
    }
    EndSurfaceDrawing(surface, target, sent);
    rects[count++] = sent;
  }
  SDL_Rect noticePlace;
  if (notice && NoticePlace(layout, surface->w, surface->h, noticePlace)) {
    NoticeDraw(surface, noticePlace);
    rects[count++] = noticePlace;
  }
  noticeShown = notice;
  if (pulse) {
    SDL_FillRects(surface, pulses, pulseCount,
                  SDL_MapRGB(surface->format, kPulseRed, kPulseGreen, kPulseBlue));
  }
  if (pulse || pulseTurned) {
    for (int i = 0; i < pulseCount; ++i) rects[count++] = pulses[i];
  }
  redrawAll = false;
  pulseShown = pulse;
  SDL_UpdateWindowSurfaceRects(window, rects, count);
}

// Shows the frame buffer through the DAC.
void Show() {
  SDL_Window* window = GraphicsWindow();
  if (window == nullptr || hidden) return;
  PixelLayout pixelLayout = kArgb8888;
  if (renderer == nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    pixelLayout = SurfacePixelLayout(surface->format);
  }
  bool allRows = false;
  UpdateTable(pixelLayout, allRows);
  Band band = {frameBuffer, shownFrame, 0, -1};
  if (allRows || (renderer != nullptr && redrawAll)) {
    band = AllRowsOf(frameBuffer, shownFrame);
  } else {
    FindChangedRows(frameBuffer, shownFrame, width, height, band.first, band.last);
  }
  if (renderer != nullptr) {
    ShowOnRenderer(band);
    redrawAll = false;
  } else {
    ShowOnSurface(band);
  }
}

// What the graphics mode draws the window with.
void ReleaseDrawing() {
  if (noticeTexture != nullptr) SDL_DestroyTexture(noticeTexture);
  noticeTexture = nullptr;
  noticeShown = false;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (shadow != nullptr) SDL_FreeSurface(shadow);
  if (unshrunk != nullptr) SDL_FreeSurface(unshrunk);
  unshrunk = nullptr;
  texture = nullptr;
  renderer = nullptr;
  shadow = nullptr;
  layoutWidth = layoutHeight = -1;
}

void DestroyWindow() {
  const bool had = GraphicsWindow() != nullptr;
  ReleaseDrawing();
  if (had) WindowClose();
}

}  // namespace

void DisplayStart() {
  DacReset(dac);
  refreshes.start = MonotonicNs();
}

bool DisplayOpen() { return GraphicsWindow() != nullptr; }

bool DisplayInGraphics() { return GraphicsWindow() != nullptr || hidden; }

void DisplayRefreshIfDue() {
  if (GraphicsWindow() == nullptr) {
    TextDisplayRefreshIfDue();
    return;
  }
  int64_t index = RefreshIndex(refreshes, MonotonicNs());
  if (index <= refreshShown) return;
  refreshShown = index;
  Show();
}

int64_t DisplayNextRefresh() { return RefreshDeadline(refreshes, RefreshIndex(refreshes, MonotonicNs()) + 1); }

void DisplayWindowEvent(const SDL_WindowEvent& event) {
  SDL_Window* window = GraphicsWindow();
  if (window == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A size the player gave the window is remembered with its mode, and
      // the whole step it holds for the other modes.
      if (!WindowFullscreen() && (event.data1 != openedSize.width ||
                                  event.data2 != openedSize.height)) {
        DesktopSettings& settings = CurrentSettings();
        settings.windowWidth = event.data1;
        settings.windowHeight = event.data2;
        settings.modeWidth = width;
        settings.modeHeight = height;
        settings.scale = WholeStepWithin(width, height, event.data1, event.data2);
      }
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Put the picture back at once, as it was last shown.
      redrawAll = true;
      if (!hidden) {
        const Band asShown = AllRowsOf(shownFrame, nullptr);
        if (renderer != nullptr) {
          ShowOnRenderer(asShown);
          redrawAll = false;
        } else {
          ShowOnSurface(asShown);
        }
      }
      break;
    default:
      break;
  }
}

void DisplayRedrawAll() { redrawAll = true; }

uint8_t* DisplayPictureRgb(int& pictureWidth, int& pictureHeight) {
  if (shownFrame == nullptr || width <= 0) return nullptr;
  uint8_t* rgb = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height * 3));
  if (rgb == nullptr) return nullptr;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const uint8_t* entry = shownDac[shownFrame[i]];
    rgb[i * 3 + 0] = DacComponentTo8Bit(entry[0]);
    rgb[i * 3 + 1] = DacComponentTo8Bit(entry[1]);
    rgb[i * 3 + 2] = DacComponentTo8Bit(entry[2]);
  }
  pictureWidth = width;
  pictureHeight = height;
  return rgb;
}

void DisplayHide() {
  if (GraphicsWindow() == nullptr && !hidden) {
    TextDisplayHide();
    return;
  }
  WindowHide();
  hidden = true;
}

void DisplayClose() {
  DestroyWindow();
  TextDisplayClose();
}

namespace {

bool SetGraphicsModeHere(int32_t modeWidth, int32_t modeHeight);

// --validate: the frame buffer without a window.
bool SetHeadlessMode(int32_t modeWidth, int32_t modeHeight) {
  std::free(frameBuffer);
  width = modeWidth;
  height = modeHeight;
  frameBuffer = AllocateFrame(static_cast<size_t>(width) * height);
  if (frameBuffer == nullptr) {
    std::fprintf(stderr, "echo-maze: out of memory for the replay's frame buffer\n");
    MachineEndProgram(1);
  }
  std::memset(frameBuffer, 0, static_cast<size_t>(width) * height);
  return true;
}

}  // namespace

bool MachineSetGraphicsMode(int32_t modeWidth, int32_t modeHeight) {
  if (!TapeReplaying()) {
    const bool result = SetGraphicsModeHere(modeWidth, modeHeight);
    return TapeGraphicsMode(modeWidth, modeHeight, result, failure);
  }
  if (!TapeReplayGraphicsMode(modeWidth, modeHeight)) {
    std::snprintf(failure, sizeof failure, "%s", TapeModeReason());
    return false;
  }
  if (TapeValidating()) return SetHeadlessMode(modeWidth, modeHeight);
  if (!SetGraphicsModeHere(modeWidth, modeHeight)) {
    std::fprintf(stderr, "echo-maze: cannot show the replay: %s (--validate needs no window)\n",
                 failure);
    TapeReplayStopped();
    MachineEndProgram(1);
  }
  return true;
}

namespace {

bool SetGraphicsModeHere(int32_t modeWidth, int32_t modeHeight) {
  failure[0] = '\0';
  if (modeWidth <= 0 || modeHeight <= 0) {
    std::snprintf(failure, sizeof failure, "no such mode");
    return false;
  }
  if (!StartVideo()) {
    KeepFailure("no display");
    return false;
  }
  DestroyWindow();
  TextDisplayClose();
  std::free(frameBuffer);
  std::free(shownFrame);
  width = modeWidth;
  height = modeHeight;
  frameBuffer = AllocateFrame(static_cast<size_t>(width) * height);
  shownFrame = AllocateFrame(static_cast<size_t>(width) * height);
  if (table == nullptr) table = reinterpret_cast<ColourTable*>(AllocateFrame(sizeof(ColourTable)));
  if (frameBuffer == nullptr || shownFrame == nullptr || table == nullptr) {
    std::snprintf(failure, sizeof failure, "out of memory");
    return false;
  }
  std::memcpy(shownDac, dac.entries, sizeof shownDac);

  openedSize = WindowSizeFor(width, height);
  SDL_Window* window = WindowOpen(WindowUse::kGraphics, openedSize.width, openedSize.height);
  if (window == nullptr) {
    KeepFailure("cannot open a window");
    return false;
  }
  if (RunFullscreen()) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  bool ready = WantRenderer() ? OpenRenderer() : SDL_GetWindowSurface(window) != nullptr;
  if (!ready) {
    if (failure[0] == '\0') KeepFailure("cannot draw into the window");
    DestroyWindow();
    return false;
  }
  hidden = false;
  redrawAll = true;
  dacWritesShown = ~0u;
  tableLayout = {-1, -1, -1, 0};
  WindowShow();
  refreshes.start = MonotonicNs();
  refreshShown = 0;
  Show();
  SpeakerOpen();
  return true;
}

}  // namespace

const char* MachineFailureReason() { return failure; }

uint8_t* MachineFrameBuffer() { return frameBuffer; }

void MachineSetTextMode() {
  TextMemoryClear();
  if (GraphicsWindow() != nullptr && !hidden) {
    // The same window goes on showing the text screen.
    ReleaseDrawing();
    TextDisplayAdopt();
  } else {
    DestroyWindow();
  }
  if (VideoStarted()) SDL_PumpEvents();
  hidden = false;
}

void MachineDacWriteIndex(uint8_t index) { DacSetWriteIndex(dac, index); }
void MachineDacReadIndex(uint8_t index) { DacSetReadIndex(dac, index); }
void MachineDacWriteData(uint8_t value) {
  DacWrite(dac, value);
  ++dacWrites;
}
uint8_t MachineDacReadData() { return DacRead(dac); }
