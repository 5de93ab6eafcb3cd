// What the parts of the browser machine tell each other, and the JavaScript
// glue they call (library.js). The program's logic sees none of this: only
// machine/machine.h.
#pragma once

#include <cstdint>

// ---- library.js: the page's side ----
extern "C" {
// Sleeps up to ms milliseconds; a key event ends the sleep early when
// wakeOnKey is set.
void web_wait(double ms, int wakeOnKey);
// A graphics mode of width x height (0 x 0: text mode) is shown from now on.
void web_screen_mode(int width, int height);
// The picture of a refresh, RGBA bytes; pixels is null when it did not change.
void web_screen_picture(const uint8_t* pixels, int width, int height, double refresh);
// The text screen's lines as text, from text memory and code page 852 as
// Unicode (its picture comes through web_screen_picture).
void web_screen_text(const uint8_t* text, const char32_t* cp852);
// The speaker switches to the timer's exact tone in Hz (0: off) at machine time ms.
void web_speaker(double tone, double ms);
// The player's files go to the browser's storage when they changed.
void web_files_check();
// The game's picture shows this level (1 to 3) from now on.
void web_picture_level(int level);
void web_program_end(int exitCode);
void web_report_failure(const char* message);
}

// A colour 0x00RRGGBB as the canvas's bytes in memory: red first, alpha
// opaque.
constexpr uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// ---- clock.cpp ----
double NowMs();
// The machine's own time, which stamps the speaker: the moment the program's
// last wait ended (a retrace wait ends exactly at its refresh).
double MachineMs();
void SetMachineMs(double ms);

// ---- display.cpp ----
void DisplayStart();
bool DisplayInGraphics();
// The refresh the display is at now.
int64_t DisplayRefreshNow();
// Shows the frame buffer through the DAC, or the text screen, when a refresh
// came due since the picture was last shown.
void DisplayRefreshIfDue();
// The time of the next refresh after now.
double DisplayNextRefreshMs();

// ---- text_display.cpp ----
void TextModeStart();
// Shows text memory as it looks at this refresh, when it, the cursor or the
// blink changed since it was last shown.
void TextShowIfChanged(int64_t refresh);
// Something on the text screen blinks: the cursor or a blinking character.
bool TextChangesWithTime();

// ---- speaker.cpp ----
void SpeakerSilence();

// ---- waits.cpp ----
// The chores of every wait point: the picture when a refresh came due, the
// player's files to storage when they changed.
void AtWaitPoint();
